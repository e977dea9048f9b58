#pragma once
// The sphere on its pedestal close up.
#include "controls/HotSpot.h"
#include "platform/forms.h"

class TUnderroomKugel : public TForm {
  PRALO_FORM_DECLARE(TUnderroomKugel)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  THotspot* Hotspot1 = nullptr;
  void Image2Click(TObject* Sender);
};

extern TUnderroomKugel* UnderroomKugel;
