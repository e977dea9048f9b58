/*
 * Declares the vault's three clicks: one closes the room, two open a view above it.
 */
#pragma once
// The vault near the pedestal.
#include "rooms/Game1u8_form.h"

class Tunderroom : public TunderroomBase {
 public:
  using TunderroomBase::TunderroomBase;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
  void Image4Click(TObject* Sender) override;
};
