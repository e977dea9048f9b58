#pragma once
// Two signposts: to the hut and to the tower.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class Tschilder : public TForm {
  PRALO_FORM_DECLARE(Tschilder)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* Hotspot2 = nullptr;
  void Hotspot1Click(TObject* Sender);
  void Hotspot2Click(TObject* Sender);
};

extern Tschilder* schilder;
