#pragma once
// The passage below the gate.
#include "puzzles/Game1u4_form.h"

class Tdown1 : public Tdown1Base {
 public:
  using Tdown1Base::Tdown1Base;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
};
