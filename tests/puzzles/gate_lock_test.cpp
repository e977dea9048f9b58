// The gate's note lock: its transitions on the virtual clock, the LEDs on both
// sides, the sounds heard and the edge cases a player runs into.
#include <gtest/gtest.h>

#include "tests/puzzles/gate_fixture.h"

using namespace gatetest;

namespace {

std::vector<Millis> Every200(int n, Millis after = 0) {
  std::vector<Millis> out;
  for (int i = 1; i <= n; ++i) out.push_back(after + 200 * i);
  return out;
}

// The sounds of the lock, without the melody below (it has tests of its own).
std::vector<std::string> GateSounds(GateTest& g, Millis from) {
  std::vector<std::string> out;
  for (const std::string& s : g.SoundsSince(from)) {
    if (s.find("Ahgeez.mid") == std::string::npos && s.find("Klick.wav") == std::string::npos) out.push_back(s);
  }
  return out;
}

using Step = void (*)(GateTest&);

struct Transition {
  const char* what;
  Step setup;  // from the start room to the state the row starts in
  Step event;
  const char* from;
  const char* right_after;  // state just after the event
  const char* to;           // state once everything has run out
  const char* flag;
  std::vector<Millis> toggles;  // after the event, on both LEDs alike
  std::vector<std::string> sounds;
  const char* picture;  // the gate room's picture file at the end; nullptr: the built-in one
};

void ClosedRight(GateTest& g) { g.Turn({7, 2, 6, 1}); }
void ClosedWrong(GateTest& g) { g.Turn({7, 2, 6, 2}); }
// The solution entered, its last digit by key 2, so key 4 has not run.
void ClosedRightByKey2(GateTest& g) {
  g.Turn({7, 2, 6, 1});
  for (int i = 0; i < 3; ++i) g.PressKey(i);
  g.Turn({7, 1, 6, 1});
  g.PressKey(1);
  g.driver.advance(1000);
}
void Open(GateTest& g) { g.OpenTheGate(); }
// Open, but key 1 pressed during the opening: the sequence no longer matches.
void OpenWrong(GateTest& g) {
  g.Play({7, 2, 6, 1});
  g.driver.advance(1000);
  g.PressKey(0);
  g.driver.advance(3500);
}
void Down(GateTest& g) {
  g.driver.click(Tor, 320, 300);
  ASSERT_EQ(g.driver.active(), down1);
}
void OpenWrongBelow(GateTest& g) {
  OpenWrong(g);
  Down(g);
}
// Shut in below: the gate closed from below.
void ClosedBelow(GateTest& g) {
  g.OpenTheGate();
  Down(g);
  g.PressLedBelow();
  g.driver.advance(2000);
}
void Key4(GateTest& g) {
  for (int i = 0; i < 4; ++i) g.PressKey(i);
}
void LedHere(GateTest& g) { g.PressLedHere(); }
void LedBelow(GateTest& g) { g.PressLedBelow(); }
// A second blink while the first runs: it counts its toggles afresh.
void Key4ThenLedHere(GateTest& g) {
  Key4(g);
  g.driver.advance(500);
  g.PressLedHere();
}
void LedBelowTwice(GateTest& g) {
  g.PressLedBelow();
  g.driver.advance(1000);
  g.PressLedBelow();
}
// The closing asked from below, then the flag cleared from above before the tick.
void LedBelowThenWrongHere(GateTest& g) {
  g.PressLedBelow();
  g.driver.click(down1, 20, 460);
  g.PressLedHere();
}

TEST_F(GateTest, EveryTransitionReachesItsStateWithItsLedsAndSounds) {
  const Transition rows[] = {
      {"key 4 with the solution", ClosedRight, Key4, "Closed", "Opening", "Open", "true", Every200(16),
       {"0 H.WAV", "0 D.WAV", "0 A.WAV", "0 C.WAV", "4000 open.wav"}, "open.bmp"},
      {"key 4 with another sequence", ClosedWrong, Key4, "Closed", "Closed", "Closed", "false", Every200(16),
       {"0 H.WAV", "0 D.WAV", "0 A.WAV", "0 D.WAV"}, nullptr},
      {"LED button here with the solution", ClosedRightByKey2, LedHere, "Closed", "Opening", "Open", "true",
       Every200(10), {"4000 open.wav"}, "open.bmp"},
      // Two toggles of key 4's blink, then ten of the LED button's: the LEDs end as before.
      {"LED button here while key 4's blink runs", ClosedRight, Key4ThenLedHere, "Closed", "Opening", "Open", "true",
       Every200(10, 400), {"0 H.WAV", "0 D.WAV", "0 A.WAV", "0 C.WAV", "4000 open.wav"}, "open.bmp"},
      {"LED button here with another sequence", ClosedWrong, LedHere, "Closed", "Closed", "Closed", "false", {}, {}, nullptr},
      {"LED button below on a closed gate", ClosedBelow, LedBelow, "Closed", "Closed", "Open", "true", Every200(10),
       {"4200 open.wav"}, "open.bmp"},
      // Five toggles, then ten: the LEDs end inverted.
      {"LED button below twice on a closed gate, a second apart", ClosedBelow, LedBelowTwice, "Closed", "Opening",
       "Open", "true", Every200(10, 1000), {"4200 open.wav"}, "open.bmp"},
      {"LED button here on an open gate with the solution", Open, LedHere, "Open", "ClosePending", "Closed",
       "false", {200}, {"200 close.wav"}, "close.bmp"},
      {"LED button here on an open gate with another sequence", OpenWrong, LedHere, "Open", "Open", "Open", "false",
       {}, {}, "open.bmp"},
      {"LED button below on an open gate", OpenWrongBelow, LedBelow, "Open", "ClosePending", "Closed", "false",
       {200}, {"200 close.wav"}, "close.bmp"},
      {"the closing tick after the flag was cleared", OpenWrongBelow, LedBelowThenWrongHere, "Open", "ClosePending",
       "Open", "false", {200}, {}, "open.bmp"},
  };
  for (const Transition& row : rows) {
    SCOPED_TRACE(row.what);
    Restart();
    row.setup(*this);
    ASSERT_EQ(State(), row.from);
    const auto here = Tor->LED->LEDEinAus();
    ASSERT_EQ(down1->LED->LEDEinAus(), here) << "the two LEDs agree";
    plat::media::clear_audio_log();
    const Millis t0 = driver.now();
    row.event(*this);
    EXPECT_EQ(State(), row.right_after);
    const Toggles t = Watch(5000, t0);
    EXPECT_EQ(State(), row.to);
    EXPECT_EQ(Flag(), row.flag);
    EXPECT_EQ(t.here, row.toggles);
    EXPECT_EQ(t.below, row.toggles);
    EXPECT_EQ(GateSounds(*this, t0), row.sounds);
    // What each state shows: the open gate's picture and passage, or the lock.
    const bool open = State() == "Open";
    if (row.picture) {
      EXPECT_EQ(Centre(Tor), PictureColour(row.picture));
    } else {
      EXPECT_NE(Centre(Tor), PictureColour("open.bmp"));
      EXPECT_NE(Centre(Tor), PictureColour("close.bmp"));
    }
    EXPECT_EQ(Tor->f1->Visible(), !open);
    EXPECT_EQ(Tor->k4->Visible(), !open);
    // The way up below is there from the start and goes only with a closing.
    EXPECT_EQ(down1->Image3->Visible(), open || !row.picture);
  }
}

}  // namespace
