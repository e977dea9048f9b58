#pragma once
// The sofa.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tsofa : public TForm {
  PRALO_FORM_DECLARE(Tsofa)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* tisch1 = nullptr;
  THotspot* schale1 = nullptr;
  void Hotspot1Click(TObject* Sender);
  void tisch1Click(TObject* Sender);
  void schale1Click(TObject* Sender);
};

extern Tsofa* sofa;
