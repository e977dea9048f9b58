#pragma once
// An open field with a green sphere on a post.
#include "rooms/Fliegeru_form.h"

class TFlieger : public TFliegerBase {
 public:
  using TFliegerBase::TFliegerBase;
  void Hotspot1Click(TObject* Sender) override;
};
