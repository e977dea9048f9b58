/*
 * Declares the armchair's three clicks, each replacing this room instead of stacking another above
 * it.
 */
#pragma once
// The armchair.
#include "rooms/sesselu_form.h"

class Tsessel : public TsesselBase {
 public:
  using TsesselBase::TsesselBase;
  void tisch1Click(TObject* Sender) override;
  void zurueckClick(TObject* Sender) override;
  void schrank1Click(TObject* Sender) override;
};
