// Start-up loads neither the film nor the MIDI module: each comes with the
// first film or the first played melody. Every check runs in a process of its
// own, since any earlier test may have loaded them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/toolkit/application.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "rooms/Fliegeru.h"
#include "tests/common/game_fixture.h"
#include "tests/common/modules.h"

using namespace gametest;
using testkit::ModuleLoaded;
using testkit::ResidentCodeKb;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";
// 64 characters or more: no splash, so no film during start-up.
const std::string kNoSplash = "/usr/games/" + std::string(60, 'p') + "/pralo";

// Ends the process: 0 when the modules loaded are exactly `film` and `midi`,
// else a line on stderr saying which is wrong.
[[noreturn]] void ExitLoaded(const char* when, bool film, bool midi) {
  const bool f = ModuleLoaded(plat::media::kFilmModuleFile), m = ModuleLoaded(plat::media::kMidiModuleFile);
  if (f != film || m != midi) std::fprintf(stderr, "%s: Filmmodul %d, MIDI-Modul %d\n", when, f, m);
  std::_Exit(f == film && m == midi && Application->Reports.empty() ? 0 : 1);
}

class ModulesDeathTest : public GameTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameTest::SetUp();
  }
  void StartWithoutSplash() {
    ASSERT_TRUE(StartGame(kNoSplash));
    if (ModuleLoaded(plat::media::kFilmModuleFile) || ModuleLoaded(plat::media::kMidiModuleFile)) {
      std::fprintf(stderr, "nach dem Start geladen\n");
      std::_Exit(2);
    }
  }
  // From the start room over the tower, the signs and the hut into the
  // field, and the click there that starts its film.
  void StartTheFieldFilm() {
    GoThrough({{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 16, 350}});
    driver.click(Flieger, 376, 330);
  }
};

TEST_F(ModulesDeathTest, TheMelodyBelowTheGateLoadsOnlyTheMidiModule) {
  EXPECT_EXIT(
      {
        StartWithoutSplash();
        driver.advance(1000);  // the start room goes on without either
        Tor->down->Show();
        GoThrough({{S, 312, 260}, {"Tor", 316, 200}});
        if (driver.active() != down1 || down1->sound->Position() != 0) std::_Exit(3);
        driver.advance(100);
        if (down1->sound->Position() != 100) std::_Exit(4);
        ExitLoaded("unter dem Tor", false, true);
      },
      ::testing::ExitedWithCode(0), "");
}

// The threads of this process.
int Threads() {
  int n = 0;
  for ([[maybe_unused]] const auto& t : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

[[noreturn]] void Fail(int code, const char* what) {
  std::fprintf(stderr, "%s (%d Fäden)\n", what, Threads());
  std::_Exit(code);
}

// The melody below the gate uses its module only while it plays: once the
// player has left and the module rested, it is gone from the process with
// its threads, and the next visit plays the melody again from its start.
TEST_F(ModulesDeathTest, TheMidiModuleGoesAfterLeavingBelowTheGateAndComesBackWithTheMelody) {
  EXPECT_EXIT(
      {
        StartWithoutSplash();
        const int threads = Threads();
        Tor->down->Show();
        GoThrough({{S, 312, 260}, {"Tor", 316, 200}});
        driver.advance(700);
        if (!ModuleLoaded(plat::media::kMidiModuleFile)) std::_Exit(3);
        if (Threads() > threads + 1) Fail(4, "Fäden beim Spielen");
        if (ResidentCodeKb("libfluidsynth") == 0) Fail(10, "FluidSynth nicht im Speicher");
        GoThrough({{"down1", 320, 460}});  // the way up
        driver.advance(plat::media::kModuleRest - 100);
        if (!ModuleLoaded(plat::media::kMidiModuleFile)) Fail(5, "zu früh entladen");
        driver.advance(200);
        if (ModuleLoaded(plat::media::kMidiModuleFile)) Fail(6, "nicht entladen");
        if (Threads() != threads) Fail(7, "Fäden nach dem Entladen");
        // FluidSynth stays mapped, but its code no longer holds memory.
        if (ResidentCodeKb("libfluidsynth") != 0) Fail(11, "FluidSynth noch im Speicher");
        GoThrough({{"Tor", 316, 200}});
        if (driver.active() != down1 || down1->sound->Position() != 0) std::_Exit(8);
        driver.advance(100);
        if (down1->sound->Position() != 100 || !down1->sound->Device().playing()) std::_Exit(9);
        ExitLoaded("wieder unter dem Tor", false, true);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(ModulesDeathTest, TheFilmInTheFieldLoadsOnlyTheFilmModule) {
  WriteFile("Video.avi", FieldFilm());
  EXPECT_EXIT(
      {
        StartWithoutSplash();
        StartTheFieldFilm();
        if (!Flieger->screan->Visible() || !Flieger->vplayer->Device().playing()) std::_Exit(3);
        ExitLoaded("im Feld", true, false);
      },
      ::testing::ExitedWithCode(0), "");
}

// The film in the field uses its module while it plays: once it has ended
// and the module rested, the module is gone, and the next play of the film
// loads it again and plays from the start.
TEST_F(ModulesDeathTest, TheFilmModuleGoesAfterTheFilmHasEndedAndComesBackWithItsNextPlay) {
  WriteFile("Video.avi", FieldFilm());
  EXPECT_EXIT(
      {
        StartWithoutSplash();
        StartTheFieldFilm();
        if (!ModuleLoaded(plat::media::kFilmModuleFile)) Fail(3, "nicht geladen");
        const plat::Millis length = Flieger->vplayer->TrackLength(1);
        driver.advance(length + 1000 + plat::media::kModuleRest - 200);
        if (!ModuleLoaded(plat::media::kFilmModuleFile)) Fail(4, "zu früh entladen");
        driver.advance(1500);
        if (ModuleLoaded(plat::media::kFilmModuleFile)) Fail(5, "nicht entladen");
        driver.click(Flieger, 376, 330);
        driver.advance(100);
        if (!Flieger->screan->Visible() || !Flieger->vplayer->Device().playing() ||
            Flieger->vplayer->Position() != 100)
          Fail(6, "spielt nicht wieder");
        ExitLoaded("wieder im Feld", true, false);
      },
      ::testing::ExitedWithCode(0), "");
}

// The splash plays its film while the windows are built. Its own silent
// MJPEG film needs neither module; a film of another kind loads the film
// module, never the MIDI one.
TEST_F(ModulesDeathTest, TheSplashLoadsTheFilmModuleOnlyForAFilmNotOfItsOwnKind) {
  EXPECT_EXIT(
      {
        Start();
        ExitLoaded("nach dem Start mit Splash", false, false);
      },
      ::testing::ExitedWithCode(0), "");
  WriteFile("P.avi", FieldFilm());
  EXPECT_EXIT(
      {
        Start();
        ExitLoaded("nach dem Start mit fremdem Splash-Film", true, false);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
