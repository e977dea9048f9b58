#pragma once
// Three trees, a note piece at the foot of the middle one.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class TTrees : public TForm {
  PRALO_FORM_DECLARE(TTrees)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* zettel1 = nullptr;
  void Hotspot1Click(TObject* Sender);
};

extern TTrees* Trees;
