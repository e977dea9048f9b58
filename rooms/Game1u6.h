#pragma once
// The vault with the sphere, seen from its entrance.
#include "rooms/Game1u6_form.h"

class Tdown3 : public Tdown3Base {
 public:
  using Tdown3Base::Tdown3Base;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
};
