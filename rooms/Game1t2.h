#pragma once
// The stairs inside the tower.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class TTurm2 : public TForm {
  PRALO_FORM_DECLARE(TTurm2)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  THotspot* Hotspot1 = nullptr;
  void Image2Click(TObject* Sender);
  void Hotspot1Click(TObject* Sender);
};

extern TTurm2* Turm2;
