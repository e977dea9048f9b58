#pragma once
// The vault with the sphere, seen from its entrance.
#include "platform/toolkit/forms.h"

class Tdown3 : public TForm {
  PRALO_FORM_DECLARE(Tdown3)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
};

extern Tdown3* down3;
