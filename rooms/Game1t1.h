#pragma once
// The tower from outside with its door.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class TTurm1 : public TForm {
  PRALO_FORM_DECLARE(TTurm1)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  THotspot* Hotspot1 = nullptr;
  void Image2Click(TObject* Sender);
  void Image3Click(TObject* Sender);
  void Hotspot1Click(TObject* Sender);
};

extern TTurm1* Turm1;
