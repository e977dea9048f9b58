#pragma once
// The found notes window: the pieces of the torn note the player has found.
#include "puzzles/zettelu_form.h"

class Tzettel : public TzettelBase {
 public:
  using TzettelBase::TzettelBase;
  void FormShow(TObject* Sender) override;
  // A pick-up: the piece goes in, then the window comes up.
  void Found(TLrsBmp* piece);
};
