#pragma once
// The found notes window: the pieces of the torn note the player has found.
#include "platform/forms.h"

class Tzettel : public TForm {
  PRALO_FORM_DECLARE(Tzettel)
};

extern Tzettel* zettel;
