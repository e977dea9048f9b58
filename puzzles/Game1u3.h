#pragma once
// The gate with its note lock.
#include "controls/HotSpot.h"
#include "controls/Led.h"
#include "platform/toolkit/MPlayer.h"
#include "controls/Timerit.h"
#include "controls/WavePlay.h"
#include "platform/toolkit/forms.h"

class TTor : public TForm {
  PRALO_FORM_DECLARE(TTor)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* k1 = nullptr;
  TImage* k2 = nullptr;
  TImage* k3 = nullptr;
  TImage* k4 = nullptr;
  TImage* f1 = nullptr;
  TImage* f2 = nullptr;
  TImage* f3 = nullptr;
  TImage* f4 = nullptr;
  TImage* down = nullptr;
  TLabel* dooropen = nullptr;
  TLED* LED = nullptr;
  THotspot* ledHOT = nullptr;
  TTimer* blinker = nullptr;
  TTimer* blinked = nullptr;
  TMediaPlayer* ton = nullptr;
  TTimerIterate* waiter = nullptr;
  TWavePlayer* klick = nullptr;
  void Image2Click(TObject* Sender);
  void downClick(TObject* Sender);
};

extern TTor* Tor;
