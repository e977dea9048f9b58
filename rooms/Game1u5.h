#pragma once
// Steps leading on down below the gate.
#include "rooms/Game1u5_form.h"

class Tdown2 : public Tdown2Base {
 public:
  using Tdown2Base::Tdown2Base;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
};
