#pragma once
// The hut: a canopy on two posts.
#include "rooms/hutu_form.h"

class Thut : public ThutBase {
 public:
  using ThutBase::ThutBase;
  void Hotspot1Click(TObject* Sender) override;
  void Hotspot2Click(TObject* Sender) override;
  void Hotspot3Click(TObject* Sender) override;
};
