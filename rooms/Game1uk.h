#pragma once
// The sphere on its pedestal close up.
#include "controls/HotSpot.h"
#include "controls/Timerit.h"
#include "controls/WavePlay.h"
#include "platform/toolkit/forms.h"

class TUnderroomKugel : public TForm {
  PRALO_FORM_DECLARE(TUnderroomKugel)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  THotspot* Hotspot1 = nullptr;
  TTimerIterate* sounder = nullptr;
  TWavePlayer* wav = nullptr;
  void Image2Click(TObject* Sender);
};

extern TUnderroomKugel* UnderroomKugel;
