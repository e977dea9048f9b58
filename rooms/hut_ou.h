#pragma once
// Looking up into the hut, a note piece at the top.
#include "controls/HotSpot.h"
#include "controls/WavePlay.h"
#include "platform/toolkit/forms.h"

class Thut_o : public TForm {
  PRALO_FORM_DECLARE(Thut_o)
 public:
  TImage* Image1 = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* Hotspot2 = nullptr;
  TWavePlayer* s = nullptr;
  void FormShow(TObject* Sender);
  void Hotspot1Click(TObject* Sender);
};

extern Thut_o* hut_o;
