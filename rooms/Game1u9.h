#pragma once
// Looking up at the opening in the vault's ceiling.
#include "platform/toolkit/forms.h"

class Tunderroom_up : public TForm {
  PRALO_FORM_DECLARE(Tunderroom_up)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  void Image2Click(TObject* Sender);
};

extern Tunderroom_up* underroom_up;
