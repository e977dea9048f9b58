#pragma once
// The cupboard.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tschrank : public TForm {
  PRALO_FORM_DECLARE(Tschrank)
 public:
  TImage* Image1 = nullptr;
  THotspot* regal1 = nullptr;
  THotspot* zettel3 = nullptr;
  THotspot* zurueck = nullptr;
  void regal1Click(TObject* Sender);
  void zurueckClick(TObject* Sender);
};

extern Tschrank* schrank;
