#pragma once
// The gate with its note lock.
#include <string>

#include "puzzles/Game1u3_form.h"

// The notes entered with the keys, in the order of the presses.
extern std::string tonfolge;

class TTor : public TTorBase {
 public:
  using TTorBase::TTorBase;
  void FormCreate(TObject* Sender) override;
  void FormActivate(TObject* Sender) override;
  void f1Click(TObject* Sender) override;
  void f2Click(TObject* Sender) override;
  void f3Click(TObject* Sender) override;
  void f4Click(TObject* Sender) override;
  void k1Click(TObject* Sender) override;
  void k2Click(TObject* Sender) override;
  void k3Click(TObject* Sender) override;
  void k4Click(TObject* Sender) override;
  void ledHOTClick(TObject* Sender) override;
  void blinkerTimer(TObject* Sender) override;
  void waiterTimer(TObject* Sender) override;
  void downClick(TObject* Sender) override;
  void Image2Click(TObject* Sender) override;

  // The gate flag as the start room and the room below read and set it.
  bool GateFlagSet() const { return dooropen->Caption() == "true"; }
  void SetGateFlag(bool set);
  // The blinker and its mode, kept with the blink count in the interval and
  // tag of `blinked`: checking the notes, or the gate opening from the LED.
  enum BlinkMode { kCodeCheck = 0, kLedButton = 1 };
  void StartBlinking(BlinkMode mode, int count);

 private:
  TImage* Selector(int i) const;
  TImage* Key(int i) const;
  void SelectorClick(int i);
  void KeyClick(int i);
  void CloseGate();
  // Changes the note player's sound and plays it.
  void PlayNote(const std::string& file);
  void StopNotePlayer();
};
