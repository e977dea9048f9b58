#pragma once
// The upper tower room: sofa, table, bowl, shelf.
#include "controls/HotSpot.h"
#include "platform/toolkit/forms.h"

class TTurm_oben : public TForm {
  PRALO_FORM_DECLARE(TTurm_oben)
 public:
  TImage* Image1 = nullptr;
  THotspot* zurueck = nullptr;
  THotspot* Sofa1 = nullptr;
  THotspot* Sofa2 = nullptr;
  THotspot* Sofa3 = nullptr;
  THotspot* tisch1 = nullptr;
  THotspot* tisch2 = nullptr;
  THotspot* Schale1 = nullptr;
  THotspot* regal1 = nullptr;
  void FormShow(TObject* Sender);
  void zurueckClick(TObject* Sender);
  void Sofa1Click(TObject* Sender);
  void tisch1Click(TObject* Sender);
  void Schale1Click(TObject* Sender);
  void regal1Click(TObject* Sender);
};

extern TTurm_oben* Turm_oben;
