#pragma once
// The lidded bowl on its stand.
#include "rooms/schaleu_form.h"

class Tschale : public TschaleBase {
 public:
  using TschaleBase::TschaleBase;
  void zurueckClick(TObject* Sender) override;
  void tisch1Click(TObject* Sender) override;
};
