#pragma once
// The lidded bowl on its stand.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tschale : public TForm {
  PRALO_FORM_DECLARE(Tschale)
 public:
  TImage* Image1 = nullptr;
  THotspot* zurueck = nullptr;
  THotspot* tisch1 = nullptr;
  void zurueckClick(TObject* Sender);
  void tisch1Click(TObject* Sender);
};

extern Tschale* schale;
