#pragma once
// The found notes window: the pieces of the torn note the player has found.
#include "controls/lrsbmp32.h"
#include "platform/toolkit/forms.h"

class Tzettel : public TForm {
  PRALO_FORM_DECLARE(Tzettel)
 public:
  TLrsBmp* gesamt = nullptr;
  TLrsBmp* p4 = nullptr;
  TLrsBmp* p3 = nullptr;
  TLrsBmp* p2 = nullptr;
  TLrsBmp* p1 = nullptr;
};

extern Tzettel* zettel;
