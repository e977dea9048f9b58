// The game asked to end (a signal, the session ending) while the popup menu
// or an error report is open: the run ends with exit code 0 as "Beenden"
// does, and everything is freed, down to the backend's windows. The test
// command builds the game-level tests without sanitizers: what is freed is
// checked here by the backend's windows; the toolkit's own quit test runs
// under LeakSanitizer.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "puzzles/Game1u3.h"
#include "rooms/Game1u1.h"
#include "shell/Splash.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

class QuitTest : public GameTest {
 public:
  using GameTest::driver;
  // What SDL hands over for SIGTERM, SIGINT and SIGHUP.
  void QueueQuit() {
    plat::InputEvent quit;
    quit.type = plat::InputType::Quit;
    driver.backend().queue.push_back(quit);
  }
  // A click as the window system delivers it, for the loop to pick up.
  void QueueClick(TForm* f, int x, int y, int button) {
    plat::InputEvent down;
    down.type = plat::InputType::MouseDown;
    down.window = f->WindowId();
    down.x = f->ScreenLeft() + x;
    down.y = f->ScreenTop() + y;
    down.button = button;
    plat::InputEvent up = down;
    up.type = plat::InputType::MouseUp;
    driver.backend().queue.push_back(down);
    driver.backend().queue.push_back(up);
  }
};

struct Case {
  const char* what;
  const char* missing;  // a data file taken away, or nullptr
  // The player's steps, one each time the loop waits; the quit request follows the last.
  std::vector<void (*)(QuitTest&)> steps;
  bool quit_in_box;  // the request comes while the error report is open
};

TEST_F(QuitTest, AQuitRequestWithAMenuOrAReportOpenEndsTheRunAndFreesEverything) {
  const Case cases[] = {
      {"the popup menu open", nullptr,
       {[](QuitTest& t) { t.QueueClick(Bei_Brunnen_und_Tor, 300, 100, 1); }}, false},
      {"the popup menu open, back from the gate with its devices open", nullptr,
       {[](QuitTest& t) { t.QueueClick(Bei_Brunnen_und_Tor, 312, 260, 0); },
        [](QuitTest& t) { t.QueueClick(Tor, 320, 460, 0); },
        [](QuitTest& t) { t.QueueClick(Bei_Brunnen_und_Tor, 300, 100, 1); }},
       false},
      {"the splash film's report, before any room exists", "P.avi", {}, true},
      {"a report during start-up", "vogel.wav", {}, true},
      {"a report at the gate", "C.wav", {[](QuitTest& t) { t.QueueClick(Bei_Brunnen_und_Tor, 312, 260, 0); }}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.missing) std::filesystem::remove(c.missing);
    size_t step = 0;
    bool asked = false, menu_open = false, box_open = false;
    plat::Millis asked_at = 0;
    auto ask = [&] {
      asked = true;
      asked_at = driver.now();
      menu_open = Application->MenuWindow() != nullptr;
      box_open = Application->ModalForm() != nullptr;
      QueueQuit();
    };
    // The driver's own idle lets time run and answers boxes through on_modal.
    const std::function<void()> idle = driver.backend().on_idle;
    driver.backend().on_idle = [&] {
      if (Application && asked && driver.now() - asked_at > 5000) {
        ADD_FAILURE() << "the quit request was lost";
        Application->Terminate();
      }
      // The player acts once the start room is up (or in a box that holds start-up).
      if (!Application || asked || Application->ModalForm() || !Application->MainForm ||
          !Application->MainForm->Visible())
        return idle();
      if (step < c.steps.size()) {
        c.steps[step++](*this);
      } else if (!c.quit_in_box) {
        ask();
      } else {
        idle();
      }
    };
    driver.on_modal = [&](plat::HeadlessDriver& d) {
      if (!c.quit_in_box || asked) return;
      ask();
      d.process();  // the box's own loop takes the request
    };
    const size_t windows_before = driver.backend().windows.size();
    EXPECT_EQ(RunGame("/usr/games/pralo"), 0);
    EXPECT_TRUE(asked);
    EXPECT_EQ(menu_open, !c.quit_in_box);
    EXPECT_EQ(box_open, c.quit_in_box);
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(SplashScreenForm, nullptr);
    EXPECT_EQ(driver.backend().windows.size(), windows_before) << "a window of the game was left behind";
    driver.backend().on_idle = idle;
    driver.on_modal = nullptr;
  }
}

}  // namespace
