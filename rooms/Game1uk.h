#pragma once
// The sphere on its pedestal close up.
#include "rooms/Game1uk_form.h"

class TUnderroomKugel : public TUnderroomKugelBase {
 public:
  using TUnderroomKugelBase::TUnderroomKugelBase;
  void Image2Click(TObject* Sender) override;
};
