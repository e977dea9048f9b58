#pragma once
// The fountain close up.
#include "platform/toolkit/forms.h"

class TBrunnen : public TForm {
  PRALO_FORM_DECLARE(TBrunnen)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  void Image2Click(TObject* Sender);
};

extern TBrunnen* Brunnen;
