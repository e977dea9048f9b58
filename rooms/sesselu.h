#pragma once
// The armchair.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tsessel : public TForm {
  PRALO_FORM_DECLARE(Tsessel)
 public:
  TImage* Image1 = nullptr;
  THotspot* tisch1 = nullptr;
  THotspot* zurueck = nullptr;
  THotspot* schrank1 = nullptr;
  void tisch1Click(TObject* Sender);
  void zurueckClick(TObject* Sender);
  void schrank1Click(TObject* Sender);
};

extern Tsessel* sessel;
