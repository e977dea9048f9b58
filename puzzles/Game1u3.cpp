/*
 * Runs a gate's tone lock. Four selectors hold notes 1 to 7 in their Tag, and each key plays its
 * selector's note and adds the digit to tonfolge. When the sequence matches, the waiter timer
 * opens the gate; the blinker timer flashes the LEDs and, after the LED button, closes an open
 * gate.
 */
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u3_form.inc"  // the window's binding tables, compiled in this unit

#include "platform/core/random.h"
#include "puzzles/Game1u4.h"
#include "rooms/Game1u1.h"
#include "rooms/moves.h"

std::string tonfolge;

namespace {

const char* const kSolution = "7261";
constexpr int kNotes = 7;

// The letter of a note 1..7; a note outside the scale cannot index past it.
char Letter(int note) { return "CDEFGAH"[((note - 1) % kNotes + kNotes) % kNotes]; }
// Note 1 gives "C.BMP" and note 7 gives "H.BMP".
std::string NotePicture(int note) { return std::string(1, Letter(note)) + ".BMP"; }
std::string NoteSound(int note) { return std::string(1, Letter(note)) + ".WAV"; }

}  // namespace

TImage* TTor::Selector(int i) const { return (TImage* const[]){f1, f2, f3, f4}[i]; }
TImage* TTor::Key(int i) const { return (TImage* const[]){k1, k2, k3, k4}[i]; }

void TTor::FormCreate(TObject*) {
  // A missing click sound ends the handler here: the selectors keep the
  // definition's notes.
  klick->LoadFromFile("Klick.wav");
  plat::randomize();
  for (int i = 0; i < 4; ++i) Selector(i)->Tag = plat::random().below(kNotes) + 1;
}

void TTor::FormActivate(TObject*) {
  for (int i = 0; i < 4; ++i) Selector(i)->Picture()->LoadFromFile(NotePicture(Selector(i)->Tag));
  ton->FileName = "C.wav";
  ton->Open();
}

void TTor::SelectorClick(int i) {
  TImage* f = Selector(i);
  klick->Play();
  // Steps up the scale and wraps: 3 becomes 4, and 7 % 7 + 1 becomes 1.
  f->Tag = f->Tag % kNotes + 1;
  f->Picture()->LoadFromFile(NotePicture(f->Tag));
  f->Repaint();
}

void TTor::f1Click(TObject*) { SelectorClick(0); }
void TTor::f2Click(TObject*) { SelectorClick(1); }
void TTor::f3Click(TObject*) { SelectorClick(2); }
void TTor::f4Click(TObject*) { SelectorClick(3); }

void TTor::KeyClick(int i) {
  const int note = Selector(i)->Tag;
  // A key whose sound cannot be opened ends here and records nothing.
  PlayNote(NoteSound(note));
  const bool last = i == 3;
  if (last) {
    // Counting from -6 to the stop at 10 gives 16 blinks; the LED button's start at 0 gives at
    // most 10.
    StartBlinking(kCodeCheck, -6);
  }
  const std::string digit = std::to_string(note);
  // The first key starts a new sequence and the others append, so notes 7, 2, 6, 1 played from
  // left to right give "7261".
  tonfolge = i == 0 ? digit : tonfolge + digit;
  if (last) {
    SetGateFlag(tonfolge == kSolution);
    if (GateFlagSet()) waiter->SetEnabled(true);
  }
}

void TTor::k1Click(TObject*) { KeyClick(0); }
void TTor::k2Click(TObject*) { KeyClick(1); }
void TTor::k3Click(TObject*) { KeyClick(2); }
void TTor::k4Click(TObject*) { KeyClick(3); }

void TTor::ledHOTClick(TObject*) {
  // Checks the sequence again; CloseGate leaves tonfolge as it is, so the gate can be reopened
  // without playing the notes anew.
  SetGateFlag(tonfolge == kSolution);
  if (!GateFlagSet()) return;
  waiter->SetEnabled(true);
  StartBlinking(kLedButton, 0);
}

void TTor::blinkerTimer(TObject*) {
  blinked->Tag = blinked->Tag + 1;
  const TLEDEinAusType lit = LED->LEDEinAus() == Aus ? Ein : Aus;
  LED->SetLEDEinAus(lit);
  down1->LED->SetLEDEinAus(lit);
  if (blinked->Tag == 10) blinker->SetEnabled(false);
  // The interval doubles as the blink mode. After the LED button, a tick with down hidden starts
  // the opening, while one with down visible ends the blinking and closes the gate.
  if (blinked->Interval() == kLedButton && !down->Visible()) waiter->SetEnabled(true);
  if (blinked->Interval() == kLedButton && down->Visible()) {
    blinker->SetEnabled(false);
    if (GateFlagSet()) CloseGate();
  }
}

// The gate opens.
void TTor::waiterTimer(TObject*) {
  // Switched off first, so the timer fires once per opening even if a later step raises.
  waiter->SetEnabled(false);
  StopNotePlayer();
  PlayNote("open.wav");
  down1->Image3->Show();
  Image1->Picture()->LoadFromFile("open.bmp");
  for (int i = 0; i < 4; ++i) {
    Selector(i)->Hide();
    Key(i)->Hide();
  }
  // The visibility of down is what blinkerTimer reads as "the gate is open".
  down->Show();
}

void TTor::CloseGate() {
  SetGateFlag(false);
  // Cancels a pending opening, which would otherwise undo the closing.
  waiter->SetEnabled(false);
  StopNotePlayer();
  PlayNote("close.wav");
  down1->Image3->Hide();
  Image1->Picture()->LoadFromFile("close.bmp");
  Bei_Brunnen_und_Tor->Image1->Picture()->LoadFromFile("bild1c.bmp");
  for (int i = 0; i < 4; ++i) {
    Selector(i)->Show();
    Key(i)->Show();
  }
  down->Hide();
}

void TTor::downClick(TObject*) { Enter(down1); }

void TTor::Image2Click(TObject*) {
  if (ton->Position() != 0) StopNotePlayer();
  Bei_Brunnen_und_Tor->hgrund->Play();
  Leave(this);
}

// The flag is kept as the text of a caption, not in a variable.
void TTor::SetGateFlag(bool set) { dooropen->SetCaption(set ? "true" : "false"); }

void TTor::StartBlinking(BlinkMode mode, int count) {
  blinker->SetEnabled(true);
  blinked->Tag = count;
  blinked->SetInterval(mode);
}

void TTor::PlayNote(const std::string& file) {
  ton->FileName = file;
  ton->Open();
  ton->Play();
}

// Without an open device (no "C.wav" and no key since) there is nothing to
// stop; stopping would raise and the gate could never move.
void TTor::StopNotePlayer() {
  if (ton->Device().is_open()) ton->Stop();
}
