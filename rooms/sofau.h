/*
 * Declares the sofa's three clicks, each of which replaces this room with another.
 */
#pragma once
// The sofa.
#include "rooms/sofau_form.h"

class Tsofa : public TsofaBase {
 public:
  using TsofaBase::TsofaBase;
  void Hotspot1Click(TObject* Sender) override;
  void tisch1Click(TObject* Sender) override;
  void schale1Click(TObject* Sender) override;
};
