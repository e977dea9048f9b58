// The gate lock's edge cases and its missing files.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/puzzles/gate_fixture.h"

using namespace gatetest;

namespace {

// Copies the report texts in order, so an index into the result is also an index into
// Application->Reports; the missing-file table relies on this to pick the first report after a
// remembered size.
std::vector<std::string> Reports() {
  std::vector<std::string> out;
  for (const ErrorReport& r : Application->Reports) out.push_back(r.text);
  return out;
}

// Counts the strings that contain the needle anywhere, with case respected. A bare file name
// therefore matches a "time file" entry from SoundsSince at whatever time, while "4000 open.wav"
// pins the time as well. "C.wav" does not match a report that names "C.WAV".
int Count(const std::vector<std::string>& v, const std::string& needle) {
  return int(std::count_if(v.begin(), v.end(), [&](const std::string& s) { return s.find(needle) != s.npos; }));
}

TEST_F(GateTest, TheSelectorsStartOnRandomNotesAndShowThemOnEntry) {
  // A drawn value is one less than its note, so 2, 6, 0, 4 must give notes 3, 7, 1, 5. All four
  // draws have to happen in Start, before the gate is first entered.
  random_notes = plat::FixedSequence({2, 6, 0, 4});
  Start();
  EXPECT_EQ(random_notes.drawn(), 4);
  EnterGate();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Note(i), ((int[]){3, 7, 1, 5}[i]));
    EXPECT_EQ(ShownNote(i), Note(i)) << "selector " << i;
  }
  // The note player was opened on "C.wav" and plays nothing.
  EXPECT_EQ(plat::media::audio_log().back().kind, "open");
  EXPECT_EQ(plat::media::audio_log().back().file, "C.wav");
}

// Notes run from 1 to 7 and wrap to 1. Starting at 6, eight clicks give 7, 1, 2 and so on up to 7
// again; the click and the double click then count as three more steps, 7 to 1 to 2 to 3. A double
// click that counted once would end at 2.
TEST_F(GateTest, EveryClickOnASelectorStepsItsNoteAlsoWhenClicksComeFastAsADoubleClick) {
  random_notes = plat::FixedSequence({5, 5, 5, 5});  // A on every selector
  Start();
  EnterGate();
  const int expected[] = {7, 1, 2, 3, 4, 5, 6, 7};
  for (int n : expected) {
    ClickSelector(0);
    EXPECT_EQ(Note(0), n);
    EXPECT_EQ(ShownNote(0), n);
  }
  // A click and a double click right after it: three clicks, three notes on.
  driver.click(Tor, 217, 303);
  driver.double_click(Tor, 217, 303);
  EXPECT_EQ(Note(0), 3);
  EXPECT_EQ(ShownNote(0), 3);
  // The click sound starts only while the channel is free: clicks in quick
  // succession stay silent.
  EXPECT_LT(Count(SoundsSince(0), "Klick.wav"), 10);
  // Without this lower bound the check above would also pass if no click sound were played at all.
  EXPECT_GE(Count(SoundsSince(0), "Klick.wav"), 1);
}

struct KeyCase {
  const char* what;
  std::vector<int> keys;  // 0..3, pressed in this order with the notes 7, 2, 6, 1
  const char* tonfolge;
  const char* flag;
  bool opening;
};

// Key 1 replaces the sequence with its own digit, while the other keys append theirs. So 2, 6
// followed by 7, 2, 6, 1 ends as "7261", but pressing key 2 twice leaves "72261". Key 4 appends
// first and compares afterwards, which is why a lone key 4 yields "1" and "false", and why a row
// without it keeps an empty flag.
TEST_F(GateTest, TheSequenceIsTheOrderOfThePressesAndOnlyKey4Compares) {
  const KeyCase cases[] = {
      {"in order", {0, 1, 2, 3}, "7261", "true", true},
      {"keys 2 and 3 before key 1 are discarded by it", {1, 2, 0, 1, 2, 3}, "7261", "true", true},
      {"key 2 twice", {0, 1, 1, 2, 3}, "72261", "false", false},
      {"key 4 first after start", {3}, "1", "false", false},
      {"any key starts at program start, key 1 afresh later", {1, 2, 3}, "261", "false", false},
      {"complete by key 2 or 3 does not compare", {0, 1, 2}, "726", "", false},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs a new game: the sequence is a global that would otherwise carry digits over,
    // and a key 2 or key 4 press would append to them.
    Restart();
    plat::media::clear_audio_log();
    const Millis t0 = driver.now();
    for (int k : c.keys) PressKey(k);
    EXPECT_EQ(tonfolge, c.tonfolge);
    EXPECT_EQ(Flag(), c.flag);
    const bool key4 = std::find(c.keys.begin(), c.keys.end(), 3) != c.keys.end();
    const Toggles t = Watch(4100, t0);
    // Key 4 blinks the LED whether or not the notes match, so the mismatching rows expect 16
    // toggles too and differ only in the gate's final state.
    EXPECT_EQ(t.here.size(), key4 ? 16u : 0u);
    EXPECT_EQ(State(), c.opening ? "Open" : "Closed");
  }
}

// Only the whole sequence opens: five digits whose last four are the
// solution do not, by key 4 nor by the LED button.
TEST_F(GateTest, OnlyTheWholeSequenceOpens) {
  Restart();
  Turn({5, 7, 6, 1});
  PressKey(0);
  PressKey(1);
  Turn({5, 2, 6, 1});
  for (int k : {1, 2, 3}) PressKey(k);
  EXPECT_EQ(tonfolge, "57261");
  EXPECT_EQ(Flag(), "false");
  driver.advance(4100);
  EXPECT_EQ(State(), "Closed");
  PressLedHere();
  driver.advance(4100);
  EXPECT_EQ(State(), "Closed");
  EXPECT_EQ(Flag(), "false");
}

// The generator is seeded from the time of day before the selectors draw
// their notes: no two games start alike.
TEST_F(GateTest, TheNotesAreDrawnAfterSeedingFromTheTimeOfDay) {
  struct Recorder : plat::FixedSequence {
    using FixedSequence::FixedSequence;
    void seed(uint64_t s) override { seeds.push_back({s, drawn()}); }
    std::vector<std::pair<uint64_t, int>> seeds;  // the seed, and the numbers drawn before it
  };
  Recorder r({2, 6, 0, 4});
  plat::set_random(&r);
  const uint64_t before = plat::time_of_day_seed();
  Start();
  const uint64_t after = plat::time_of_day_seed();
  plat::set_random(&random_notes);
  ASSERT_EQ(r.seeds.size(), 1u);
  EXPECT_EQ(r.seeds[0].second, 0) << "seeded before the first note is drawn";
  EXPECT_EQ(r.drawn(), 4);
  if (before <= after) {  // not across midnight
    EXPECT_GE(r.seeds[0].first, before);
    EXPECT_LE(r.seeds[0].first, after);
  }
}

// Each entry loads every selector's picture, also while the open gate hides
// them: a picture gone meanwhile is reported at the entry.
TEST_F(GateTest, AnEntryLoadsTheHiddenSelectorsPicturesToo) {
  Start();
  EnterGate();
  OpenTheGate();
  driver.click(Tor, 320, 460);
  ASSERT_FALSE(Tor->f1->Visible());
  const size_t before = Application->Reports.size();
  std::filesystem::remove("H.BMP");  // the first selector's note, 7
  EnterGate();
  const std::vector<std::string> reports = Reports();
  ASSERT_EQ(reports.size(), before + 1);
  EXPECT_EQ(reports.back(), "Datei H.BMP kann nicht geöffnet werden.");
}

TEST_F(GateTest, LeavingDuringTheOpeningTheStartRoomShowsTheOpenGateAndOpenWavIsHeardThere) {
  Start();
  EnterGate();
  // The time is taken before the keys are pressed, yet the sound is expected at exactly 4000
  // below, so this relies on clicks taking no time on the virtual clock. The selectors already
  // stand on 7, 2, 6, 1, so Play turns none of them.
  const Millis t0 = driver.now();
  Play({7, 2, 6, 1});
  driver.click(Tor, 320, 460);  // the exit strip
  ASSERT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  EXPECT_EQ(Centre(Bei_Brunnen_und_Tor), PictureColour("bild1o.bmp"));
  driver.advance(4100);
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  EXPECT_EQ(Count(SoundsSince(t0), "4000 open.wav"), 1);
  EXPECT_EQ(State(), "Open");
}

// The flag and the running opening are separate. The extra key 4 makes the sequence "72611" and
// the flag "false", and the start room follows the flag by not showing the open gate. The wait
// already under way is not cancelled: 1000 + 3100 ms carries the clock past the opening at 4000.
TEST_F(GateTest, AMismatchingKey4DuringTheOpeningClearsTheFlagButTheGateStillOpens) {
  Start();
  EnterGate();
  Play({7, 2, 6, 1});
  driver.advance(1000);
  PressKey(3);  // "72611"
  EXPECT_EQ(Flag(), "false");
  driver.click(Tor, 320, 460);
  EXPECT_NE(Centre(Bei_Brunnen_und_Tor), PictureColour("bild1o.bmp"));
  driver.advance(3100);
  EXPECT_EQ(State(), "Open");
}

struct SecondPress {
  const char* what;
  bool below;
  Millis second_at;  // after the first press
  // Whether the second press makes the gate shut again after it has opened; the opening itself is
  // expected in each row.
  bool closes_again;
};

// A second press whose blink outlives the opening closes the gate on its next tick.
TEST_F(GateTest, ASecondLedPressCanCloseTheGateRightAfterItOpened) {
  const SecondPress cases[] = {
      {"here, while the first blink still runs", false, 1900, false},
      {"here, after the first blink", false, 2100, true},
      {"below, before 2.2 s", true, 2100, false},
      {"below, after 2.2 s", true, 2300, true},
  };
  for (const SecondPress& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    TForm* where = Tor;
    if (c.below) {
      // Going down needs an open gate, so this branch opens it first and then shuts it from below.
      // The entered notes survive the closing, so the timed press can open it again without new
      // ones.
      OpenTheGate();
      driver.click(Tor, 320, 300);
      PressLedBelow();  // closes the gate: shut in below
      driver.advance(1000);
      ASSERT_EQ(State(), "Closed");
      where = down1;
    } else {
      for (int i = 0; i < 3; ++i) PressKey(i);
      // Only selector 2 changes, from note 2 to note 1. Pressing its key again appends the last
      // digit to "726", giving "7261" with no comparison, so the gate is still closed when the
      // timed LED press comes.
      Turn({7, 1, 6, 1});
      PressKey(1);  // 7261, entered without key 4
      driver.advance(3500);
    }
    (void)where;
    plat::media::clear_audio_log();
    const Millis t0 = driver.now();
    auto press = [&] { c.below ? PressLedBelow() : PressLedHere(); };
    press();
    driver.advance(c.second_at);
    press();
    // Brings the total to 5000 ms after the first press for every row, for example 2300 + 2700,
    // which leaves time for the opening at 4000 or 4200 and for a closing right behind it.
    driver.advance(5000 - c.second_at);
    const Millis opened = c.below ? 4200 : 4000;
    const std::vector<std::string> sounds = SoundsSince(t0);
    EXPECT_EQ(Count(sounds, std::to_string(opened) + " open.wav"), 1);
    EXPECT_EQ(State(), c.closes_again ? "Closed" : "Open");
    EXPECT_EQ(Count(sounds, "close.wav"), c.closes_again ? 1 : 0);
  }
}

// The LEDs are toggled rather than set, so parity decides how they end. Starting dark, 16 toggles
// leave them dark, the single toggle of a closing lights them, 10 toggles for reopening leave them
// lit, and the next closing's single toggle darkens them.
TEST_F(GateTest, AfterAClosingByAnLedButtonBothLedsStayLitUntilTheNextClosing) {
  Start();
  EnterGate();
  OpenTheGate();
  ASSERT_EQ(Tor->LED->LEDEinAus(), Aus);  // 16 toggles: as before
  PressLedHere();                         // closes with one toggle
  driver.advance(1000);
  EXPECT_EQ(State(), "Closed");
  EXPECT_EQ(Tor->LED->LEDEinAus(), Ein);
  EXPECT_EQ(down1->LED->LEDEinAus(), Ein);
  PressLedHere();  // reopens without entering notes again: 10 toggles
  driver.advance(4100);
  EXPECT_EQ(State(), "Open");
  EXPECT_EQ(Tor->LED->LEDEinAus(), Ein);
  PressLedHere();  // the next closing darkens them
  driver.advance(300);
  EXPECT_EQ(Tor->LED->LEDEinAus(), Aus);
  EXPECT_EQ(down1->LED->LEDEinAus(), Aus);
}

TEST_F(GateTest, TheClosingPutsBackTheLockAndTheStartRoomsClosedGate) {
  Start();
  EnterGate();
  OpenTheGate();
  driver.click(Tor, 320, 460);
  EXPECT_EQ(Centre(Bei_Brunnen_und_Tor), PictureColour("bild1o.bmp"));
  EnterGate();
  PressLedHere();
  driver.advance(300);
  EXPECT_EQ(Centre(Tor), PictureColour("close.bmp"));
  // ShownNote reads pixels of the composed window and returns 0 for an unknown colour, so this
  // proves that the selector pictures are drawn over the closed gate again, not merely that the
  // notes are kept.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ShownNote(i), Note(i));
  EXPECT_EQ(tonfolge, "7261") << "the notes stay, so the LED button opens it again";
  driver.click(Tor, 320, 460);
  EXPECT_EQ(Centre(Bei_Brunnen_und_Tor), PictureColour("bild1c.bmp"));
}

struct MissingFile {
  const char* file;
  const char* report;  // the report's text
  // Plain function pointers, so the lambdas in the table cannot capture; they reach the game only
  // through the fixture passed to them, which is why its helpers must be public.
  void (*play)(GateTest&);
  void (*check)(GateTest&);
};

TEST_F(GateTest, MissingFilesAreReportedAndTheLockGoesOnFromTheStepsAlreadyDone) {
  const MissingFile cases[] = {
      {"H.WAV", "Die Datei H.WAV wurde nicht gefunden.",
       [](GateTest& g) {
         g.PressKey(1);
         g.PressKey(0);  // note 7: no sound, no digit
         g.PressKey(3);  // key 4 without key 1's digit
       },
       [](GateTest& g) {
         EXPECT_EQ(tonfolge, "21");
         EXPECT_EQ(g.Flag(), "false");
       }},
      {"C.WAV", "Die Datei C.WAV wurde nicht gefunden.",
       [](GateTest& g) {
         g.Play({7, 2, 6, 1});  // key 4's sound is missing: no blink, no check
         g.driver.advance(4100);
         g.driver.click(Tor, 320, 460);  // the exit works without a note device
       },
       [](GateTest& g) {
         EXPECT_EQ(tonfolge, "726");
         EXPECT_EQ(g.Flag(), "");
         EXPECT_EQ(g.State(), "Closed");
         EXPECT_EQ(g.driver.active(), Bei_Brunnen_und_Tor);
       }},
      {"open.wav", "Die Datei open.wav wurde nicht gefunden.",
       [](GateTest& g) {
         g.Play({7, 2, 6, 1});
         g.driver.advance(4100);
       },
       [](GateTest& g) {
         EXPECT_EQ(g.State(), "Closed");
         EXPECT_EQ(g.Flag(), "true");
         EXPECT_FALSE(Tor->waiter->Enabled());
         EXPECT_TRUE(Tor->f1->Visible());
         g.PressLedHere();  // a new attempt starts
         EXPECT_EQ(g.State(), "Opening");
       }},
      {"close.wav", "Die Datei close.wav wurde nicht gefunden.",
       [](GateTest& g) {
         g.OpenTheGate();
         g.PressLedHere();
         g.driver.advance(300);
       },
       [](GateTest& g) {
         EXPECT_EQ(g.State(), "Open");
         EXPECT_EQ(g.Flag(), "false");
         EXPECT_TRUE(down1->Image3->Visible());
       }},
      {"D.BMP", "Datei D.BMP kann nicht geöffnet werden.",
       [](GateTest& g) { g.ClickSelector(3); },  // C to D
       [](GateTest& g) { EXPECT_EQ(g.Note(3), 2) << "the note moved on all the same"; }},
      {"open.bmp", "Datei open.bmp kann nicht geöffnet werden.",
       [](GateTest& g) {
         // A first opening and closing, with the picture there, hide the
         // exit strip below, which every game starts with.
         WriteFile("open.bmp", Solid(640, 480, PictureColour("open.bmp")));
         g.OpenTheGate();
         g.PressLedHere();
         g.driver.advance(300);
         ASSERT_FALSE(down1->Image3->Visible());
         std::filesystem::remove("open.bmp");
         g.Play({7, 2, 6, 1});
         g.driver.advance(4100);
       },
       [](GateTest& g) {
         EXPECT_FALSE(Tor->down->Visible());
         EXPECT_TRUE(Tor->f1->Visible());
         EXPECT_TRUE(down1->Image3->Visible()) << "shown before the picture failed";
       }},
  };
  for (const MissingFile& c : cases) {
    SCOPED_TRACE(c.file);
    EndGame();
    tonfolge.clear();
    random_notes = plat::FixedSequence({6, 1, 5, 0});
    SetUp();
    std::filesystem::remove(c.file);
    Start();
    EnterGate();
    const size_t before = Application->Reports.size();
    c.play(*this);
    const std::vector<std::string> reports = Reports();
    ASSERT_GT(reports.size(), before) << "a report";
    EXPECT_EQ(reports[before], c.report);
    c.check(*this);
  }
}

TEST_F(GateTest, WithoutCWavEveryEntryReportsAndTheExitStillPlaysTheBirds) {
  std::filesystem::remove("C.WAV");
  Start();
  for (int visit = 1; visit <= 2; ++visit) {
    EnterGate();
    // Reports add up over the visits, so the count must equal the visit number: 1, then 2. The
    // audio log is cleared on each visit instead, so one bird sound is expected each time.
    EXPECT_EQ(Count(Reports(), "C.wav"), visit);
    plat::media::clear_audio_log();
    const Millis t0 = driver.now();
    driver.click(Tor, 320, 460);
    EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
    EXPECT_EQ(Count(SoundsSince(t0), "vogel.wav"), 1);
  }
  EXPECT_EQ(Count(Reports(), "Kein MCI-Gerät"), 0);
}

TEST_F(GateTest, WithoutANoteDeviceTheGateStillOpensAndClosesWithoutAReport) {
  Start();
  EnterGate();
  Turn({7, 2, 6, 1});
  // The notes must be entered while the C file still exists, since a key whose sound is missing
  // adds no digit. The kept "7261" later lets the LED button open the gate without a note device.
  for (int i = 0; i < 3; ++i) PressKey(i);
  Turn({7, 1, 6, 1});
  PressKey(1);  // 7261 without key 4
  driver.advance(1000);
  driver.click(Tor, 320, 460);
  // "C.wav" goes missing: the next entry leaves the note player without a device.
  std::filesystem::remove("C.WAV");
  EnterGate();
  ASSERT_FALSE(Tor->ton->Device().is_open());
  PressLedHere();
  driver.advance(4100);
  EXPECT_EQ(State(), "Open");
  driver.click(Tor, 320, 460);
  EnterGate();  // no device again
  PressLedHere();
  driver.advance(300);
  EXPECT_EQ(State(), "Closed");
  EXPECT_EQ(Count(Reports(), "Kein MCI-Gerät"), 0);
}

TEST_F(GateTest, WithoutTheClickSoundTheSelectorsKeepTheDefinitionsNotesAndClickSilently) {
  std::filesystem::remove("Klick.wav");
  Start();
  ASSERT_EQ(Count(Reports(), "Klick.wav"), 1);
  // Start stops short of the random draw when the click sound cannot be loaded, so the selectors
  // keep 4, 1, 2, 1. Clicking still steps the note, here from 4 to 5.
  EXPECT_EQ(random_notes.drawn(), 0);
  EnterGate();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ShownNote(i), ((int[]){4, 1, 2, 1}[i]));
  const Millis t0 = driver.now();
  ClickSelector(0);
  EXPECT_EQ(Note(0), 5);
  EXPECT_EQ(Count(SoundsSince(t0), "Klick"), 0);
}

}  // namespace
