#pragma once
// The shelf, a note piece lying on it.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tregal : public TForm {
  PRALO_FORM_DECLARE(Tregal)
 public:
  TImage* Image1 = nullptr;
  THotspot* zettel2 = nullptr;
  THotspot* schrank1 = nullptr;
  THotspot* anfang1 = nullptr;
  void schrank1Click(TObject* Sender);
  void anfang1Click(TObject* Sender);
};

extern Tregal* regal;
