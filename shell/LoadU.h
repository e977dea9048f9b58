#pragma once
// The loading window: built with the others, never meant to be seen.
#include "platform/toolkit/forms.h"

class Tloading : public TForm {
  PRALO_FORM_DECLARE(Tloading)
 public:
  TImage* Image1 = nullptr;
  void FormShow(TObject* Sender);
};

extern Tloading* loading;
