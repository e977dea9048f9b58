#pragma once
// The table with two chairs.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Ttisch : public TForm {
  PRALO_FORM_DECLARE(Ttisch)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* sessel1 = nullptr;
  void Hotspot1Click(TObject* Sender);
  void sessel1Click(TObject* Sender);
};

extern Ttisch* tisch;
