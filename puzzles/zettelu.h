#pragma once
// The found notes window: the pieces of the torn note the player has found.
#include "puzzles/zettelu_form.h"

class Tzettel : public TzettelBase {
 public:
  using TzettelBase::TzettelBase;
};
