#pragma once
// The hut: a canopy on two posts.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Thut : public TForm {
  PRALO_FORM_DECLARE(Thut)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* Hotspot2 = nullptr;
  THotspot* Hotspot3 = nullptr;
  void Hotspot1Click(TObject* Sender);
  void Hotspot2Click(TObject* Sender);
  void Hotspot3Click(TObject* Sender);
};

extern Thut* hut;
