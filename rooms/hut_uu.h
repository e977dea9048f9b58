#pragma once
// Beneath the hut.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Thut_u : public TForm {
  PRALO_FORM_DECLARE(Thut_u)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* Hotspot2 = nullptr;
  void Hotspot1Click(TObject* Sender);
  void Hotspot2Click(TObject* Sender);
};

extern Thut_u* hut_u;
