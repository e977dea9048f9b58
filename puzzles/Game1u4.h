#pragma once
// The passage below the gate, with its looping melody and the gate's LED.
#include "puzzles/Game1u4_form.h"

class Tdown1 : public Tdown1Base {
 public:
  using Tdown1Base::Tdown1Base;
  void FormActivate(TObject* Sender) override;
  void Timer1Timer(TObject* Sender) override;
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) override;
  void Image2Click(TObject* Sender) override;
  void Image3Click(TObject* Sender) override;
  void ledHotClick(TObject* Sender) override;

 private:
  // The melody stands at its end (and has one: an empty melody never loops).
  bool MelodyAtEnd() const;
};
