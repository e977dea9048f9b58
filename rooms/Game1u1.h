#pragma once
// The start scene by the fountain and the gate: the main window.
#include "controls/HotSpot.h"
#include "controls/WavePlay.h"
#include "platform/toolkit/forms.h"

class TBei_Brunnen_und_Tor : public TForm {
  PRALO_FORM_DECLARE(TBei_Brunnen_und_Tor)
 public:
  TImage* Image1 = nullptr;
  TImage* Image2 = nullptr;
  TPopupMenu* Menue = nullptr;
  TMenuItem* Beenden1 = nullptr;
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  TImage* zet = nullptr;
  TBitBtn* Beenden = nullptr;
  THotspot* Hotspot1 = nullptr;
  THotspot* Hotspot2 = nullptr;
  TWavePlayer* hgrund = nullptr;

  void Image2Click(TObject* Sender);
  void FormActivate(TObject* Sender);
  void Beenden1Click(TObject* Sender);
  void Image3Click(TObject* Sender);
  void Image4Click(TObject* Sender);
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void Image5Click(TObject* Sender);
  void zetClick(TObject* Sender);
  void BeendenClick(TObject* Sender);
  void Hotspot1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Hotspot2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

extern TBei_Brunnen_und_Tor* Bei_Brunnen_und_Tor;
