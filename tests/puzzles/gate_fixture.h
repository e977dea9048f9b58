#pragma once
// The gate and the room below it, played on the virtual clock with small
// data files whose sounds and pictures tell which file was used.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1u5.h"
#include "tests/common/game_fixture.h"

namespace gatetest {

using namespace gametest;
using plat::Millis;

inline const char* const kLetters[] = {"C", "D", "E", "F", "G", "A", "H"};

// The colour of the selector picture of note 1..7, and of the whole-window pictures.
inline plat::Pixel NoteColour(int note) { return plat::rgb(30 * note, 200 - 20 * note, 90); }
inline plat::Pixel PictureColour(const std::string& name) {
  if (name == "open.bmp") return plat::rgb(10, 200, 10);
  if (name == "close.bmp") return plat::rgb(200, 10, 10);
  if (name == "bild1o.bmp") return plat::rgb(10, 10, 200);
  return plat::rgb(200, 200, 10);  // bild1c.bmp
}

inline std::vector<uint8_t> Solid(int w, int h, plat::Pixel c) {
  plat::Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = c;
  return plat::encode_bmp24(p);
}

class GateTest : public GameTest {
 public:
  using GameTest::driver;

 protected:
  void SetUp() override {
    GameTest::SetUp();
    plat::media::clear_audio_log();
    plat::set_random(&random_notes);
    WriteFile("Klick.wav", media_test::tone_wav(2000, 40));
    std::filesystem::remove("C.wav");  // the notes below are written under upper-case names
    for (int n = 1; n <= 7; ++n) {
      WriteFile(std::string(kLetters[n - 1]) + ".WAV", media_test::tone_wav(200 + 40 * n, 600));
      WriteFile(std::string(kLetters[n - 1]) + ".BMP", Solid(35, 26, NoteColour(n)));
    }
    WriteFile("open.wav", media_test::tone_wav(300, 1500));
    WriteFile("close.wav", media_test::tone_wav(150, 1200));
    for (const char* name : {"open.bmp", "close.bmp", "bild1o.bmp", "bild1c.bmp"}) {
      WriteFile(name, Solid(640, 480, PictureColour(name)));
    }
    // A melody of two seconds.
    WriteFile("Ahgeez.mid", media_test::smf(0, 96, {media_test::MidiTrack().note(0, 0, 60, 100, 384).end()}));
  }
  void TearDown() override {
    GameTest::TearDown();
    plat::set_random(nullptr);
    tonfolge.clear();
  }


 public:
  // A new game, for the next row of a table, standing at the gate.
  void Restart() {
    EndGame();
    tonfolge.clear();
    random_notes = plat::FixedSequence({6, 1, 5, 0});
    Start();
    EnterGate();
  }
  // The player walks from the start room to the gate.
  void EnterGate() {
    driver.click(Bei_Brunnen_und_Tor, 312, 260);
    ASSERT_EQ(driver.active(), Tor);
  }
  void ClickSelector(int i) { driver.click(Tor, 217 + 56 * i - (i == 3 ? 4 : 0), 303); }
  void PressKey(int i) { driver.click(Tor, 212 + 56 * i, 348); }
  void PressLedHere() { driver.click(Tor, 504, 304); }
  void PressLedBelow() { driver.click(down1, 592, 264); }
  // Turns every selector to the given notes by clicking it, as a player would.
  void Turn(std::vector<int> notes) {
    for (int i = 0; i < 4; ++i) {
      for (int n = 0; n < 7 && Note(i) != notes[size_t(i)]; ++n) ClickSelector(i);
    }
  }
  void Play(std::vector<int> notes) {
    Turn(notes);
    for (int i = 0; i < 4; ++i) PressKey(i);
  }
  int Note(int i) { return (TImage* const[]){Tor->f1, Tor->f2, Tor->f3, Tor->f4}[i]->Tag; }
  // The note a selector shows, read from the composed window.
  int ShownNote(int i) {
    const plat::Pixmap& img = driver.image(Tor);
    const int x = (int[]){197, 253, 309, 360}[i] + 5, y = (i == 3 ? 288 : 290) + 5;
    for (int n = 1; n <= 7; ++n) {
      if (img.at(x, y) == NoteColour(n)) return n;
    }
    return 0;
  }
  plat::Pixel Centre(TForm* f) { return driver.image(f).at(320, 100); }

  // The gate's state as its controls hold it.
  std::string State() {
    if (!Tor->down->Visible()) return Tor->waiter->Enabled() ? "Opening" : "Closed";
    return Tor->blinker->Enabled() && Tor->blinked->Interval() == 1 ? "ClosePending" : "Open";
  }
  std::string Flag() { return Tor->dooropen->Caption(); }

  // Lets `ms` pass in steps of 10 ms and records every change of the two LEDs.
  struct Toggles {
    std::vector<Millis> here, below;
  };
  Toggles Watch(Millis ms, Millis from) {
    Toggles t;
    auto here = Tor->LED->LEDEinAus(), below = down1->LED->LEDEinAus();
    for (Millis done = 0; done < ms; done += 10) {
      driver.advance(10);
      if (Tor->LED->LEDEinAus() != here) t.here.push_back(driver.now() - from);
      if (down1->LED->LEDEinAus() != below) t.below.push_back(driver.now() - from);
      here = Tor->LED->LEDEinAus();
      below = down1->LED->LEDEinAus();
    }
    return t;
  }
  // The sounds started since `from`: "time file", times relative to `from`.
  std::vector<std::string> SoundsSince(Millis from) {
    std::vector<std::string> out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.t >= from && (e.kind == "play" || e.kind == "sound-start")) {
        out.push_back(std::to_string(e.t - from) + " " + e.file);
      }
    }
    return out;
  }
  // Opens the gate with the right notes and waits until it stands open and still.
  void OpenTheGate() {
    Play({7, 2, 6, 1});
    driver.advance(4100);
    ASSERT_EQ(State(), "Open");
  }

  // Notes 7, 2, 6, 1 at creation unless a test turns the selectors.
  plat::FixedSequence random_notes{{6, 1, 5, 0}};
};

}  // namespace gatetest
