#pragma once
// Steps leading on down below the gate.
#include "platform/toolkit/forms.h"

class Tdown2 : public TForm {
  PRALO_FORM_DECLARE(Tdown2)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
};

extern Tdown2* down2;
