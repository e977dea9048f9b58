/*
 * Declares the two clicks beneath the hut: one up, one back.
 */
#pragma once
// Beneath the hut.
#include "rooms/hut_uu_form.h"

class Thut_u : public Thut_uBase {
 public:
  using Thut_uBase::Thut_uBase;
  void Hotspot1Click(TObject* Sender) override;
  void Hotspot2Click(TObject* Sender) override;
};
