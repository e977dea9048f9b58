/*
 * Declares the start room's handlers. Other rooms reach into this form directly: they play and
 * stop hgrund, show zet and replace the picture in Image1, so those members are shared state.
 */
#pragma once
// The start scene by the fountain and the gate: the main window.
#include "rooms/Game1u1_form.h"

class TBei_Brunnen_und_Tor : public TBei_Brunnen_und_TorBase {
 public:
  using TBei_Brunnen_und_TorBase::TBei_Brunnen_und_TorBase;
  void Image2Click(TObject* Sender) override;
  // Runs on each return to this room too, which is how a gate opened meanwhile shows in the
  // picture.
  void FormActivate(TObject* Sender) override;
  void Beenden1Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
  void Image4Click(TObject* Sender) override;
  void FormCreate(TObject* Sender) override;
  void FormShow(TObject* Sender) override;
  void Image5Click(TObject* Sender) override;
  void zetClick(TObject* Sender) override;
  void BeendenClick(TObject* Sender) override;
  void Hotspot1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void Hotspot2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
};
