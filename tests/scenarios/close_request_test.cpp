// What the desktop's close (its close box, Alt+F4, a task-bar close) and
// Ctrl+Q do to each kind of window of the game, where the keyboard goes while
// the found notes window is open, and which windows have a task-bar entry.
#include <gtest/gtest.h>

#include "puzzles/Game1u4.h"
#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "rooms/hut_ou.h"
#include "shell/Splash.h"
#include "platform/toolkit/MPlayer.h"
#include "tests/common/audio_log.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";
const Route kToHutTop = {{S, 20, 340}, {"Turm1", 16, 350}, {"schilder", 24, 360}, {"hut", 348, 348}, {"hut_u", 356, 24}};

// The player's request, as the desktop or the keyboard brings it.
enum How { DesktopClose, AltF4, CtrlQ };

class CloseRequestTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Long enough to be still sounding when the game ends.
    WriteFile("hut.wav", Wav(22050 * 20));
    Start();
  }
  // Every sound and melody that was started and has not ended.
  static std::vector<std::string> StillSounding() {
    std::map<std::string, int> open;
    for (const auto& e : plat::media::audio_log()) {
      if (e.kind == "sound-start" || e.kind == "play") ++open[e.file];
      if (e.kind == "sound-stop" || e.kind == "sound-end" || e.kind == "stop" || e.kind == "end" || e.kind == "close")
        open[e.file] = 0;
    }
    std::vector<std::string> out;
    for (const auto& [file, n] : open) {
      if (n > 0) out.push_back(file);
    }
    return out;
  }
  void Ask(TForm* f, How how) {
    switch (how) {
      case DesktopClose: driver.close_request(f); break;
      case AltF4: KeyIn(f, plat::kKeyF4, true, false); break;
      case CtrlQ: KeyIn(f, plat::kKeyQ, false, true); break;
    }
  }
  void KeyIn(TForm* f, int key, bool alt, bool ctrl) {
    plat::InputEvent ev;
    ev.type = plat::InputType::KeyDown;
    ev.window = f->WindowId();
    ev.key = key;
    ev.alt = alt;
    ev.ctrl = ctrl;
    driver.backend().queue.push_back(ev);
    driver.process();
  }
};

struct RoomCase {
  const char* what;
  Route route;   // from the start room; the last step enters the room
  const char* room;
  How how;
};

TEST_F(CloseRequestTest, AClosedRoomEndsTheGameAsBeendenDoesAndNothingSoundsAfterwards) {
  const RoomCase cases[] = {
      {"the start room, its close box", {}, S, DesktopClose},
      {"the upper hut with its loop, its close box", kToHutTop, "hut_o", DesktopClose},
      {"the upper hut with its loop, Alt+F4", kToHutTop, "hut_o", AltF4},
      {"below the gate with the melody, Alt+F4", {}, "down1", AltF4},
      {"the fountain, Ctrl+Q", {{S, 532, 332}}, "Brunnen", CtrlQ},
  };
  for (const RoomCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (Application->Terminated()) {
      EndGame();
      Start();
    }
    GoThrough(c.route);
    TForm* room = Window(c.room);
    if (room == down1) {
      // The passage below the gate, as the lock opens it.
      down1->Show();
      driver.advance(100);
      ASSERT_EQ(down1->sound->Device().playing(), true);
    }
    ASSERT_EQ(driver.active(), room);
    const auto before = Stack();
    Ask(room, c.how);
    EXPECT_TRUE(Application->Terminated());
    // The room was not hidden behind the player's back: its way out never ran.
    EXPECT_EQ(Stack(), before);
    EndGame();
    EXPECT_EQ(StillSounding(), std::vector<std::string>{});
    plat::media::clear_audio_log();
    Start();
  }
}

TEST_F(CloseRequestTest, TheFoundNotesHideOnTheirCloseAndCtrlQEndsTheGameFromThem) {
  GoThrough({{S, 612, 340}, {"Trees", 236, 384}});
  ASSERT_TRUE(zettel->Visible());
  driver.close_request(zettel);
  EXPECT_FALSE(zettel->Visible());
  EXPECT_FALSE(Application->Terminated());
  EXPECT_EQ(driver.active(), Window("Trees"));
  driver.click(Window("Trees"), 236, 384);
  ASSERT_TRUE(zettel->Visible());
  KeyIn(zettel, plat::kKeyF4, true, false);
  EXPECT_FALSE(zettel->Visible());
  EXPECT_FALSE(Application->Terminated());
  driver.click(Window("Trees"), 236, 384);
  KeyIn(zettel, plat::kKeyQ, false, true);
  EXPECT_TRUE(Application->Terminated());
}

// The quitting keys and a close meant for the room beneath, typed or asked
// while the report is open, neither quit nor answer it; Return or the
// report's own close answers it, and the game goes on.
TEST_F(CloseRequestTest, KeysAndClosesWhileAnErrorReportIsOpenGoToTheReport) {
  std::filesystem::remove("C.wav");
  for (bool by_close : {false, true}) {
    SCOPED_TRACE(by_close ? "answered by its close" : "answered by Return");
    int boxes = 0, answered = 0;
    driver.on_modal = [&](plat::HeadlessDriver& d) {
      TForm* box = Application->ModalForm();
      ++boxes;
      for (TForm* on : {box, static_cast<TForm*>(Bei_Brunnen_und_Tor)}) {
        SCOPED_TRACE(on->Name);
        KeyIn(on, plat::kKeyQ, false, true);
        KeyIn(on, plat::kKeyF4, true, false);
        KeyIn(on, plat::kKeyOther, false, false);
        EXPECT_FALSE(Application->Terminated());
        EXPECT_EQ(Application->ModalForm(), box) << "a key other than Return, Space or Escape answered the box";
      }
      d.close_request(Bei_Brunnen_und_Tor);
      EXPECT_EQ(Application->ModalForm(), box);
      EXPECT_FALSE(Application->Terminated());
      if (by_close) {
        d.close_request(box);
      } else {
        KeyIn(box, plat::kKeyReturn, false, false);
      }
      answered += Application->ModalResult(box) == TApplication::kAnswerOk;
    };
    driver.click(Bei_Brunnen_und_Tor, 312, 260);  // into the gate, whose note player wants C.wav
    EXPECT_GE(boxes, 1);
    EXPECT_EQ(answered, boxes);
    EXPECT_FALSE(Application->Terminated());
    ASSERT_EQ(driver.active(), Window("Tor"));
    driver.click(Window("Tor"), 320, 460);  // and back out
    EXPECT_EQ(driver.active(), Bei_Brunnen_und_Tor);
  }
}

TEST_F(CloseRequestTest, TheSplashRefusesEveryCloseButCtrlQ) {
  EndGame();
  ASSERT_TRUE(BuildGame("/usr/games/pralo"));
  ASSERT_NE(SplashScreenForm, nullptr);
  driver.close_request(SplashScreenForm);
  KeyIn(SplashScreenForm, plat::kKeyF4, true, false);
  // Its film's window is part of it: the same.
  TForm* film = SplashScreenForm->mplDrehendesP->FilmWindow();
  ASSERT_NE(film, nullptr);
  driver.close_request(film);
  EXPECT_TRUE(film->Visible());
  EXPECT_NE(SplashScreenForm, nullptr);
  EXPECT_TRUE(SplashScreenForm->Visible());
  EXPECT_FALSE(Application->Terminated());
  KeyIn(SplashScreenForm, plat::kKeyQ, false, true);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(CloseRequestTest, TheKeyboardStaysWithTheRoomOnTopUnlessThePlayerPressesOnTheNotes) {
  auto focus = [&] { return driver.backend().focus; };
  // A pick-up shows the notes above the room; the room keeps the keyboard.
  GoThrough({{S, 612, 340}, {"Trees", 236, 384}});
  TForm* trees = Window("Trees");
  ASSERT_TRUE(zettel->Visible());
  EXPECT_EQ(driver.stack().front(), zettel);
  EXPECT_EQ(focus(), trees->WindowId());
  // Pressed on, the notes take it; a leave then hands it to the room now on top, not to the notes.
  driver.click(zettel, 300, 50);
  EXPECT_EQ(focus(), zettel->WindowId());
  driver.click(trees, 16, 300);  // the way back
  ASSERT_FALSE(trees->Visible());
  EXPECT_TRUE(zettel->Visible());
  EXPECT_EQ(focus(), Bei_Brunnen_und_Tor->WindowId());
  // Alt+F4 where the keyboard is: the room, so the game ends rather than the notes closing.
  KeyIn(Bei_Brunnen_und_Tor, plat::kKeyF4, true, false);
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(CloseRequestTest, OnlyTheMainWindowAndAStartUpReportHaveATaskBarEntry) {
  EndGame();
  std::filesystem::remove("vogel.wav");
  std::vector<bool> in_taskbar;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    in_taskbar.push_back(d.backend().windows.at(Application->ModalForm()->WindowId()).setup.in_taskbar);
    d.press_ok();
  };
  Start();
  // The start room's own report comes while it is built, before it is shown.
  ASSERT_EQ(in_taskbar.size(), 1u);
  EXPECT_TRUE(in_taskbar[0]);
  for (const auto& [id, w] : driver.backend().windows) {
    EXPECT_EQ(w.setup.in_taskbar, id == Bei_Brunnen_und_Tor->WindowId()) << w.setup.title;
  }
  // A report once the game is up belongs to the game's entry.
  std::filesystem::remove("C.wav");
  driver.click(Bei_Brunnen_und_Tor, 312, 260);
  ASSERT_GE(in_taskbar.size(), 2u);
  EXPECT_FALSE(in_taskbar[1]);
}

}  // namespace
