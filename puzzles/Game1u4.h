#pragma once
// The passage below the gate.
#include "controls/HotSpot.h"
#include "controls/Led.h"
#include "platform/toolkit/MPlayer.h"
#include "platform/toolkit/forms.h"

class Tdown1 : public TForm {
  PRALO_FORM_DECLARE(Tdown1)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TLED* LED = nullptr;
  THotspot* ledHot = nullptr;
  TTimer* Timer1 = nullptr;
  TMediaPlayer* sound = nullptr;
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
};

extern Tdown1* down1;
