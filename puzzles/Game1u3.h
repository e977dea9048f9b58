#pragma once
// The gate with its note lock.
#include "puzzles/Game1u3_form.h"

class TTor : public TTorBase {
 public:
  using TTorBase::TTorBase;
  void Image2Click(TObject* Sender) override;
  void downClick(TObject* Sender) override;
};
