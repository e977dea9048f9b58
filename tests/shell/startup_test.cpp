// Start-up: the registry, the windows in their order, the main window shown,
// errors during start-up, the last-resort report and the end of the game.
#include <gtest/gtest.h>

#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "rooms/Game1u1.h"
#include "rooms/Game1u2.h"
#include "shell/LoadU.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

// One row per window. The name serves three checks: the registry key, the form's Name, and with a
// "T" in front its class name, so "Brunnen" must be a "TBrunnen". The caption has its own field
// because it can differ, as with "Trees", whose caption is empty.
struct Expected {
  const char* name;
  const char* caption;
  int width, height;
};
// The creation order with each window's caption and client size.
const Expected kWindows[] = {
    {"Bei_Brunnen_und_Tor", "Bei_Brunnen_und_Tor", 632, 472},
    {"Brunnen", "Brunnen", 640, 480},
    {"Tor", "Tor", 640, 480},
    {"down1", "down1", 640, 480},
    {"down2", "down2", 640, 480},
    {"down3", "down3", 640, 480},
    {"underroom", "underroom", 640, 480},
    {"underroom_up", "underroom_up", 640, 480},
    {"Turm1", "Turm1", 632, 472},
    {"Turm2", "Turm2", 640, 480},
    {"UnderroomKugel", "UnderroomKugel", 640, 480},
    {"Trees", "", 640, 480},
    {"zettel", "Gefundene Zettel", 319, 100},
    {"Turm_oben", "Turm_oben", 640, 480},
    {"sofa", "sofa", 640, 480},
    {"tisch", "tisch", 640, 480},
    {"schale", "schale", 640, 480},
    {"sessel", "sessel", 640, 480},
    {"schrank", "schrank", 640, 480},
    {"regal", "regal", 640, 480},
    {"schilder", "schilder", 640, 480},
    {"hut", "hut", 640, 480},
    {"hut_u", "hut_u", 640, 480},
    {"hut_o", "hut_o", 640, 480},
    {"Flieger", "Flieger", 640, 480},
    {"loading", "Lade Spiel...", 323, 184},
};

class StartupTest : public GameTest {
 protected:
  // The audio log's events of one kind prefix ("sound-" for the wave channel), as "kind file".
  static std::vector<std::string> Audio(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : plat::media::audio_log()) {
      // rfind with start position 0 matches only at the front of the kind, so "sound-" takes both
      // "sound-start" and "sound-stop". The log's order is kept, which lets tests compare whole
      // sequences.
      if (e.kind.rfind(prefix, 0) == 0) out.push_back(e.kind + " " + e.file);
    }
    return out;
  }
};

TEST_F(StartupTest, TheTwentySixWindowsAreCreatedHiddenInTheirOrderAndRegisteredByName) {
  ASSERT_TRUE(BuildGame("/usr/games/pralo"));
  EXPECT_EQ(Application->Title, "PRALO");
  auto windows = RegisteredWindows();
  // This must stop the test on a mismatch, because the loop below uses one index for the registry,
  // the table and the owned forms.
  ASSERT_EQ(windows.size(), std::size(kWindows));
  std::vector<TForm*> owned;
  for (int i = 0; i < Application->ComponentCount(); ++i) {
    // The application can own more than the game's windows, so other components and the toolkit's
    // own forms are passed over. The splash needs no exception here, since it has no owner.
    if (auto* f = dynamic_cast<TForm*>(Application->Components(i)); f && !f->IsToolkitWindow) owned.push_back(f);
  }
  ASSERT_EQ(owned.size(), std::size(kWindows));
  std::set<TForm*> distinct;
  for (size_t i = 0; i < windows.size(); ++i) {
    const Expected& e = kWindows[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(windows[i].first, e.name);
    TForm* f = windows[i].second;
    ASSERT_NE(f, nullptr);
    // Collecting the pointers shows that no two registry names lead to the same form; the size is
    // compared after the loop.
    distinct.insert(f);
    EXPECT_EQ(f->Name, e.name);
    EXPECT_EQ(f->ClassName(), std::string("T") + e.name);
    EXPECT_EQ(f->Caption(), e.caption);
    EXPECT_EQ(f->ClientWidth(), e.width);
    EXPECT_EQ(f->ClientHeight(), e.height);
    EXPECT_EQ(f->Position, poScreenCenter);
    EXPECT_FALSE(f->Visible());
    // Owned by the application, in the order of creation.
    EXPECT_EQ(f->Owner(), Application);
    EXPECT_EQ(owned[i], f);
  }
  EXPECT_EQ(distinct.size(), windows.size());
  EXPECT_EQ(Application->MainForm, Bei_Brunnen_und_Tor);
  EXPECT_TRUE(Application->Reports.empty());
  // Nothing but the splash was shown while the windows were built.
  EXPECT_EQ(Stack(), std::vector<std::string>{"SplashScreenForm"});
}

TEST_F(StartupTest, TheMainWindowComesUpCentredWithItsSoundAndActivation) {
  WriteFile("vogel.wav", Wav(22050 * 5));
  plat::media::clear_audio_log();
  Start();
  EXPECT_EQ(Stack(), std::vector<std::string>{"Bei_Brunnen_und_Tor"});
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  // The client width of 632 is centred: on a screen 1024 pixels wide the left edge would be (1024
  // - 632) / 2 = 196.
  EXPECT_EQ(Bei_Brunnen_und_Tor->ScreenLeft(), (driver.backend().screen_w - 632) / 2);
  EXPECT_EQ(Bei_Brunnen_und_Tor->ScreenTop(), (driver.backend().screen_h - 472) / 2);
  // The backend shows the application's title for the main window, although the form's own Caption
  // stays "Bei_Brunnen_und_Tor".
  EXPECT_EQ(driver.backend().windows[Bei_Brunnen_und_Tor->WindowId()].setup.title, "PRALO");
  EXPECT_EQ(Audio("sound-"), std::vector<std::string>{"sound-start vogel.wav"});
  EXPECT_FALSE(loading->Visible());
}

TEST_F(StartupTest, ShowingTheMainWindowRunsItsShowHandlerBeforeItsActivation) {
  ASSERT_TRUE(BuildGame("/usr/games/pralo"));
  // Cleared only after the build, so the log holds nothing but what showing the main window
  // causes.
  plat::media::clear_audio_log();
  // With the flag set and no picture file, the activation reports an error;
  // by then the show handler has started the birds.
  Tor->dooropen->SetCaption("true");
  std::vector<std::string> sounds_then;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    // The log is copied while the report is still open. Read after ShowMainForm returned, it could
    // not tell whether the sound came before or after the activation's error.
    sounds_then = Audio("sound-");
    d.press_ok();
  };
  Application->ShowMainForm();
  ASSERT_EQ(Application->Reports.size(), 1u);
  EXPECT_EQ(Application->Reports[0].text, "Datei bild1o.bmp kann nicht geöffnet werden.");
  EXPECT_EQ(sounds_then, std::vector<std::string>{"sound-start vogel.wav"});
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
}

TEST_F(StartupTest, AMissingBirdSoundIsReportedDuringStartUpWhichGoesOnWithoutCursors) {
  std::filesystem::remove("vogel.wav");
  bool registered_while_reported = false, later_ones_not_yet = false;
  std::string title_then;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    // The start room's create handler is running: its reference is filled, the next is not.
    registered_while_reported = Bei_Brunnen_und_Tor != nullptr && Bei_Brunnen_und_Tor->Name == "Bei_Brunnen_und_Tor";
    // Brunnen is second in the creation order, so a null reference here places the report inside
    // the building of the first window.
    later_ones_not_yet = Brunnen == nullptr;
    // Taken inside the box, this shows that the title is set before the first window is created,
    // so even the earliest room error carries it.
    title_then = Application->Title;
    d.press_ok();
  };
  ASSERT_TRUE(StartGame("/usr/games/pralo"));
  ASSERT_EQ(Application->Reports.size(), 1u);
  EXPECT_EQ(Application->Reports[0].text, "Datei vogel.wav kann nicht geöffnet werden.");
  EXPECT_EQ(Application->Reports[0].caption, "PRALO");
  EXPECT_EQ(title_then, "PRALO");
  EXPECT_TRUE(registered_while_reported);
  EXPECT_TRUE(later_ones_not_yet);
  // Start-up went on: every window is there and the game plays, with the standard arrow.
  for (const auto& [name, f] : RegisteredWindows()) EXPECT_NE(f, nullptr) << name;
  for (int n : {8, 2, 4, 6, 7}) EXPECT_FALSE(Screen->HasCursor(n)) << n;
  driver.move(Bei_Brunnen_und_Tor, 532, 332);
  EXPECT_EQ(driver.cursor().system, plat::CursorShape::Arrow);
  // The same point that showed only the arrow still leads to the well: the missing cursors change
  // the pointer's look, not the clickable area.
  driver.click(Bei_Brunnen_und_Tor, 532, 332);
  EXPECT_EQ(driver.active(), Brunnen);
  EXPECT_EQ(Application->Reports.size(), 1u);
}

// The prepare step is a plain function pointer, so the lambdas in the table cannot capture
// anything and work on global state: the data files and the resource overrides.
struct FatalCase {
  const char* what;
  void (*prepare)();
  const char* exception_class;
};

const FatalCase kFatal[] = {
    {"the melody below the gate is missing", [] { std::filesystem::remove("Ahgeez.mid"); }, "EMCIDeviceError"},
    {"a room's picture is not built in",
     [] { plat::override_resource("ROOM_Brunnen", std::span<const uint8_t>{}); }, "EDefinitionError"},
};

TEST_F(StartupTest, AnErrorWhileAWindowIsBuiltEndsStartUpWithTheLastResortReport) {
  for (const FatalCase& c : kFatal) {
    SCOPED_TRACE(c.what);
    EndGame();
    WriteFile("Ahgeez.mid", Midi());
    c.prepare();
    EXPECT_FALSE(BuildGame("/usr/games/pralo"));
    ASSERT_EQ(Application->Reports.size(), 1u);
    const ErrorReport& r = Application->Reports[0];
    EXPECT_EQ(r.caption, "Anwendungsfehler");
    const std::string head = std::string("Exception ") + c.exception_class + " in Modul pralo bei ";
    EXPECT_EQ(r.text.substr(0, head.size()), head) << r.text;
    size_t nl = r.text.find(".\n");
    ASSERT_NE(nl, std::string::npos) << r.text;
    EXPECT_GT(r.text.size(), nl + 2) << "the error's own message follows";
    for (TForm* f : driver.stack()) EXPECT_EQ(f->Name, "SplashScreenForm") << "no room was shown";
    plat::clear_resource_overrides();
  }
  // The whole program ends with exit code 1.
  EndGame();
  std::filesystem::remove("Ahgeez.mid");
  EXPECT_EQ(RunGame("/usr/games/pralo"), 1);
  EXPECT_EQ(Bei_Brunnen_und_Tor, nullptr);
}

// A window whose definition fails is freed before the report that ends
// start-up: its timers must not tick, and report, under that box.
TEST_F(StartupTest, NothingOfAHalfBuiltWindowRunsUnderTheLastResortReport) {
  std::filesystem::remove("Ahgeez.mid");
  size_t reports_under_box = 0;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    // Time runs while the box is open, so that a timer left over from the failed window would tick
    // and could add a second report. The count is taken before the box is answered.
    d.advance(200);
    reports_under_box = Application->Reports.size();
    d.press_ok();
  };
  EXPECT_FALSE(BuildGame("/usr/games/pralo"));
  EXPECT_EQ(reports_under_box, 1u) << "only the last-resort report";
  EXPECT_EQ(down1, nullptr);
  for (const auto& [name, f] : RegisteredWindows()) {
    // Windows that come after the failed one were not created and have null references, while
    // those built before it are still there until the game ends.
    if (f) {
      EXPECT_NE(f->ClassName(), std::string("Tdown1")) << name;
    }
  }
}

TEST_F(StartupTest, BeendenFromThePopupMenuEndsTheRunWithExitCodeZeroAndReleasesEverything) {
  WriteFile("vogel.wav", Wav(22050 * 5));
  plat::media::clear_audio_log();
  int idles = 0;
  // The player, whenever the loop waits once the start room is up: a right click on it, then "Beenden".
  const std::function<void()> idle = driver.backend().on_idle;
  driver.backend().on_idle = [&] {
    if (!Application || !Application->MainForm || !Application->MainForm->Visible()) return idle();
    if (++idles > 50) return;
    plat::InputEvent down, up;
    TForm* menu = Application->MenuWindow();
    TForm* target = menu ? menu : Application->MainForm;
    down.type = plat::InputType::MouseDown;
    down.x = target->ScreenLeft() + (menu ? 20 : 300);
    down.y = target->ScreenTop() + (menu ? 10 : 100);
    down.button = menu ? 0 : 1;
    up = down;
    up.type = plat::InputType::MouseUp;
    driver.backend().queue = {down, up};
  };
  EXPECT_EQ(RunGame("/usr/games/pralo"), 0);
  EXPECT_LT(idles, 10);
  EXPECT_EQ(Application, nullptr);
  for (const auto& [name, f] : RegisteredWindows()) EXPECT_EQ(f, nullptr) << name;
  // The birds were still singing: releasing the windows silenced them and
  // closed the melody's device.
  EXPECT_EQ(Audio("sound-"), (std::vector<std::string>{"sound-start vogel.wav", "sound-stop vogel.wav"}));
  std::vector<std::string> closes = Audio("close");
  EXPECT_EQ(std::count(closes.begin(), closes.end(), "close Ahgeez.mid"), 1);
}

TEST_F(StartupTest, ClosingTheMainWindowUnderOtherRoomsEndsTheGame) {
  Start();
  driver.click(Bei_Brunnen_und_Tor, 312, 260);
  ASSERT_EQ(driver.active(), Tor);
  // The start room is still shown beneath the gate, so the request reaches a window that is not
  // the active one. Only the request to end is checked, as no main loop runs here.
  driver.close_request(Bei_Brunnen_und_Tor);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(StartupTest, TheLoadingWindowClosesItselfShouldItEverBeShown) {
  Start();
  loading->Show();
  // The pending messages are handled before the check, so the window may close itself either in
  // Show or afterwards.
  driver.process();
  EXPECT_FALSE(loading->Visible());
  EXPECT_EQ(Stack(), std::vector<std::string>{"Bei_Brunnen_und_Tor"});
  EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
}

}  // namespace
