#pragma once
// The table with two chairs.
#include "rooms/tischu_form.h"

class Ttisch : public TtischBase {
 public:
  using TtischBase::TtischBase;
  void Hotspot1Click(TObject* Sender) override;
  void sessel1Click(TObject* Sender) override;
};
