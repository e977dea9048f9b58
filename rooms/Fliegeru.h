#pragma once
// An open field with a green sphere on a post.
#include "controls/HotSpot.h"
#include "platform/toolkit/MPlayer.h"
#include "platform/toolkit/forms.h"

class TFlieger : public TForm {
  PRALO_FORM_DECLARE(TFlieger)
 public:
  TImage* Image1 = nullptr;
  THotspot* KugelHotspot = nullptr;
  THotspot* Hotspot1 = nullptr;
  TPanel* screan = nullptr;
  TTimer* ScreanCloserT = nullptr;
  TMediaPlayer* vplayer = nullptr;
  void Hotspot1Click(TObject* Sender);
};

extern TFlieger* Flieger;
