#include "puzzles/Game1u4.h"
#include "puzzles/Game1u4_form.inc"  // the window's binding tables, compiled in this unit

#include "puzzles/Game1u3.h"
#include "rooms/Game1u5.h"
#include "rooms/moves.h"

bool Tdown1::MelodyAtEnd() const {
  const int length = sound->TrackLength(1);
  return length > 0 && sound->Position() == length;
}

void Tdown1::FormActivate(TObject*) {
  const int position = sound->Position();
  // Still playing: coming back from further below does not restart it.
  if (position != 0 && !MelodyAtEnd()) return;
  sound->Play();
}

void Tdown1::Timer1Timer(TObject*) {
  if (MelodyAtEnd()) sound->Play();
}

void Tdown1::Image1MouseMove(TObject*, TShiftState, int, int) {
  // The way up exists whenever the gate stands open.
  if (Tor->down->Visible()) Image3->Show();
}

void Tdown1::Image2Click(TObject*) { Enter(down2); }

void Tdown1::Image3Click(TObject*) {
  sound->Stop();
  sound->Rewind();
  Leave(this);
}

// Works from below with any notes entered: the gate's blinker does the rest.
void Tdown1::ledHotClick(TObject*) {
  Tor->SetGateFlag(true);
  Tor->StartBlinking(TTor::kLedButton, 0);
}
