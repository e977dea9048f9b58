#pragma once
// The vault near the pedestal.
#include "platform/toolkit/forms.h"

class Tunderroom : public TForm {
  PRALO_FORM_DECLARE(Tunderroom)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
  void Image4Click(TObject* Sender);
};

extern Tunderroom* underroom;
