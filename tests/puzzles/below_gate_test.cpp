// The room below the gate: the looping melody, the way up that exists only
// while the gate is open, and the LED button that needs no notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/puzzles/gate_fixture.h"

using namespace gatetest;

namespace {

class BelowGateTest : public GateTest {
 protected:
  void GoDown() {
    EnterGate();
    OpenTheGate();
    driver.click(Tor, 320, 300);
    ASSERT_EQ(driver.active(), down1);
  }
  std::vector<Millis> MelodyPlays(Millis from = 0) {
    std::vector<Millis> out;
    for (const auto& e : plat::media::audio_log()) {
      if (e.t >= from && e.kind == "play" && e.file == "Ahgeez.mid") out.push_back(e.t);
    }
    return out;
  }
  // Lets the clock run until it stands at `phase` within a 10 ms period.
  void AlignTo(Millis phase) { driver.advance(((phase - driver.now()) % 10 + 10) % 10); }
};

TEST_F(BelowGateTest, TheMelodyStartsOnEntryAndRestartsWithinOneTickOfItsEnd) {
  Start();
  driver.advance(500);
  EXPECT_TRUE(MelodyPlays().empty()) << "silent until the player first comes down";
  GoDown();
  const Millis entry = driver.now();
  driver.advance(7000);
  const std::vector<Millis> plays = MelodyPlays();
  ASSERT_GE(plays.size(), 4u);
  EXPECT_EQ(plays[0], entry);
  for (size_t i = 1; i < plays.size(); ++i) {
    const Millis late = plays[i] - plays[i - 1] - down1->sound->TrackLength(1);
    EXPECT_GE(late, 0);
    EXPECT_LE(late, 10) << "restart " << i;
  }
}

TEST_F(BelowGateTest, ComingBackFromFurtherBelowRestartsTheMelodyOnlyWhenItStandsAtItsEnd) {
  Start();
  AlignTo(5);  // the melody will end between two ticks of the loop timer
  GoDown();
  const Millis entry = MelodyPlays().back();
  driver.click(down1, 300, 280);  // on to down2
  ASSERT_EQ(driver.active(), down2);
  driver.advance(1000);
  driver.click(down2, 320, 460);  // back while it plays
  EXPECT_EQ(MelodyPlays(entry + 1).size(), 0u) << "not restarted";
  driver.click(down1, 300, 280);
  driver.advance(entry + 2002 - driver.now());  // past the end, before the loop's tick
  ASSERT_EQ(down1->sound->Position(), down1->sound->TrackLength(1));
  driver.click(down2, 320, 460);
  EXPECT_EQ(MelodyPlays(entry + 1), std::vector<Millis>{entry + 2002}) << "restarted by the activation";
}

TEST_F(BelowGateTest, LeavingUpwardStopsTheMelodyAndTheNextVisitStartsItAfresh) {
  Start();
  GoDown();
  driver.advance(700);
  driver.click(down1, 320, 460);  // the way up
  ASSERT_EQ(driver.active(), Tor);
  EXPECT_EQ(down1->sound->Position(), 0);
  const Millis left = driver.now();
  driver.advance(3000);
  EXPECT_TRUE(MelodyPlays(left).empty()) << "the loop leaves a rewound melody alone";
  driver.click(Tor, 320, 300);
  EXPECT_EQ(MelodyPlays(left), std::vector<Millis>{driver.now()});
  driver.advance(100);
  EXPECT_EQ(down1->sound->Position(), 100);
}

TEST_F(BelowGateTest, TheLoopSeamHasNoGapAndNoClick) {
  // A held tone right up to the melody's end, as the game's melody has.
  WriteFile("Ahgeez.mid",
            media_test::smf(0, 96, {media_test::MidiTrack().program(0, 0, 73).note(0, 0, 72, 100, 384).end()}));
  auto capture = media_test::fresh_sound();
  Start();
  GoDown();
  const Millis entry = MelodyPlays().back();
  driver.advance(4500);
  const std::vector<Millis> plays = MelodyPlays();
  ASSERT_GE(plays.size(), 2u);
  const Millis seam = plays[1];
  const std::vector<float> before = capture->channel(0, entry + 500, seam - 200);
  const std::vector<float> around = capture->channel(0, seam - 50, seam + 50);
  auto max_step = [](const std::vector<float>& x) {
    float m = 0;
    for (size_t i = 1; i < x.size(); ++i) m = std::max(m, std::fabs(x[i] - x[i - 1]));
    return m;
  };
  // The longest silent run across the seam is shorter than one tick.
  size_t run = 0, longest = 0;
  for (float v : around) {
    run = std::fabs(v) < 1e-4f ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  ASSERT_GT(max_step(before), 0.0f) << "the melody sounds";
  EXPECT_LT(longest, size_t(plat::media::frame_at(10)));
  EXPECT_LE(max_step(around), 2.0f * max_step(before)) << "no click at the seam";
  media_test::end_sound();
}

TEST_F(BelowGateTest, AMelodyThatOpensButHasNoLengthDoesNotSpinTheLoop) {
  WriteFile("Ahgeez.mid", media_test::smf(0, 96, {media_test::MidiTrack().end()}));
  Start();
  GoDown();
  const size_t reports = Application->Reports.size();
  driver.advance(1000);
  EXPECT_LE(MelodyPlays().size(), 1u);
  EXPECT_EQ(Application->Reports.size(), reports);
}

TEST_F(BelowGateTest, ClosedFromBelowThePlayerIsShutInUntilTheLedButtonOpensTheGateAgain) {
  Start();
  GoDown();
  tonfolge = "1234";  // the button below asks for no notes
  PressLedBelow();
  driver.advance(300);
  EXPECT_FALSE(Tor->down->Visible());
  EXPECT_FALSE(down1->Image3->Visible());
  driver.click(down1, 320, 460);
  EXPECT_EQ(driver.active(), down1) << "the bottom edge leads nowhere";
  // Moving over the picture does not bring the way up back while the gate is shut.
  driver.move(down1, 100, 100);
  EXPECT_FALSE(down1->Image3->Visible());
  PressLedBelow();
  driver.advance(4100);
  EXPECT_FALSE(down1->Image3->Visible());
  driver.advance(200);
  EXPECT_TRUE(down1->Image3->Visible());
  driver.click(down1, 320, 460);
  EXPECT_EQ(driver.active(), Tor);
}

TEST_F(BelowGateTest, AMoveOverThePictureRepairsTheWayUpWhenAClosingFailedHalfway) {
  std::filesystem::remove("close.bmp");
  Start();
  GoDown();
  PressLedBelow();
  driver.advance(300);  // the closing hid the way up, then failed at its picture
  ASSERT_TRUE(Tor->down->Visible());
  ASSERT_FALSE(down1->Image3->Visible());
  driver.move(down1, 300, 280);  // over Image2: does not count
  EXPECT_FALSE(down1->Image3->Visible());
  driver.move(down1, 100, 100);
  EXPECT_TRUE(down1->Image3->Visible());
  driver.click(down1, 320, 460);
  EXPECT_EQ(driver.active(), Tor);
}

TEST_F(BelowGateTest, ComingBackUpReopensTheNotePlayerAndCutsOffAGateSound) {
  Start();
  GoDown();
  driver.advance(1000);
  PressLedBelow();  // the gate closes 200 ms later: "close.wav", 1.2 s long
  driver.advance(300);
  PressLedBelow();  // and opens again 4.2 s after this press
  driver.advance(4300);
  const Millis up = driver.now();
  driver.click(down1, 320, 460);
  bool cut = false, ended = false;
  for (const auto& e : plat::media::audio_log()) {
    if (e.file == "open.wav" && e.kind == "close" && e.t == up) cut = true;
    if (e.file == "open.wav" && e.kind == "end") ended = true;
  }
  EXPECT_TRUE(cut);
  EXPECT_FALSE(ended);
}

}  // namespace
