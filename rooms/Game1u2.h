#pragma once
// The fountain close up.
#include "rooms/Game1u2_form.h"

class TBrunnen : public TBrunnenBase {
 public:
  using TBrunnenBase::TBrunnenBase;
  void Image2Click(TObject* Sender) override;
};
