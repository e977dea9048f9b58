// A film or MIDI module that cannot be loaded: the player gets the German
// error report in the field with the film and in the room below the gate,
// and plays on; with the folder put right the next try works.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1u5.h"
#include "tests/common/game_fixture.h"
#include "tests/common/modules.h"

using namespace gametest;
namespace fs = std::filesystem;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";
const Route kToFlieger = {{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 16, 350}};
const Route kDownTheGate = {{S, 312, 260}, {"Tor", 316, 200}};
const At kSphere = {"Flieger", 376, 330};

int MelodyPlays() {
  int n = 0;
  for (const auto& e : plat::media::audio_log()) n += e.kind == "play" && e.file == "Ahgeez.mid";
  return n;
}

class MissingModulesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFile("Video.avi", FieldFilm());
  }
  void Click(const At& a) { GoThrough({a}); }
  // Report `n` (from 1) is the last and says `text`, as the device's error.
  void ExpectReport(size_t n, const std::string& text) {
    ASSERT_EQ(Application->Reports.size(), n);
    EXPECT_EQ(Application->Reports[n - 1].text, text);
    EXPECT_EQ(Application->Reports[n - 1].class_name, "EMCIDeviceError");
  }
};

const char* const kNoFilms = "Das Modul pralo_film.so für Filme kann nicht geladen werden.";
const char* const kNoMelodies = "Das Modul pralo_midi.so für Melodien kann nicht geladen werden.";
// 64 characters or more: no splash, so no film during start-up.
const std::string kNoSplash = "/usr/games/" + std::string(60, 'p') + "/pralo";

TEST_F(MissingModulesTest, TheFilmInTheFieldIsReportedAndTheFieldStaysIdle) {
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    {
      testkit::ModuleDirs dirs(bad.make());
      // The splash's own film plays without the module.
      Start();
      EXPECT_TRUE(Application->Reports.empty());
      EXPECT_EQ(driver.active(), Window(S));
      GoThrough(kToFlieger);
      Click(kSphere);
      ExpectReport(1, kNoFilms);
      EXPECT_EQ(Application->Reports[0].caption, "PRALO");
      EXPECT_FALSE(Flieger->screan->Visible());
      EXPECT_FALSE(Flieger->ScreanCloserT->Enabled());
      driver.advance(3000);
      EXPECT_EQ(Application->Reports.size(), 1u) << "one report, not one a second";
      // The player walks on and back.
      Click({"Flieger", 620, 400});
      EXPECT_EQ(driver.active(), Window("hut"));
      Click({"hut", 16, 350});
    }
    Click(kSphere);
    EXPECT_TRUE(Flieger->screan->Visible());
    EXPECT_TRUE(Flieger->vplayer->Device().playing());
    EXPECT_EQ(Application->Reports.size(), 1u);
    EndGame();
  }
}

// A splash film of another kind needs the module: reported during start-up
// under the default title, and the game starts.
TEST_F(MissingModulesTest, AForeignSplashFilmIsReportedAndTheGameStarts) {
  WriteFile("P.avi", FieldFilm());
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    testkit::ModuleDirs dirs(bad.make());
    Start();
    ExpectReport(1, kNoFilms);
    EXPECT_EQ(driver.active(), Window(S));
    EndGame();
  }
}

TEST_F(MissingModulesTest, TheMelodyBelowTheGateIsReportedOnEntryAndTheRoomsGoOn) {
  for (const testkit::BadModuleFolder& bad : testkit::BadModuleFolders()) {
    SCOPED_TRACE(bad.what);
    plat::media::clear_audio_log();
    {
      testkit::ModuleDirs dirs(bad.make());
      ASSERT_TRUE(StartGame(kNoSplash));
      EXPECT_TRUE(Application->Reports.empty()) << "the melody opens at start-up without its module";
      Tor->down->Show();
      GoThrough(kDownTheGate);
      ASSERT_EQ(driver.active(), down1);
      ExpectReport(1, kNoMelodies);
      EXPECT_EQ(Application->Reports[0].caption, "PRALO");
      driver.advance(3000);
      EXPECT_EQ(down1->sound->Position(), 0);
      EXPECT_EQ(MelodyPlays(), 0);
      EXPECT_EQ(Application->Reports.size(), 1u) << "the loop's timer does not try again";
      driver.click(down1, 300, 280);  // on to down2
      EXPECT_EQ(driver.active(), down2);
      driver.click(down2, 320, 460);  // back: the activation tries again
      EXPECT_EQ(driver.active(), down1);
      ExpectReport(2, kNoMelodies);
    }
    driver.click(down1, 300, 280);
    driver.click(down2, 320, 460);
    EXPECT_EQ(MelodyPlays(), 1);
    driver.advance(100);
    EXPECT_EQ(down1->sound->Position(), 100);
    driver.click(down1, 320, 460);  // the way up
    EXPECT_EQ(driver.active(), Tor);
    EXPECT_EQ(Application->Reports.size(), 2u);
    EndGame();
  }
}

}  // namespace
