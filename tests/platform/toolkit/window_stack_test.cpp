// The window stack and activation: show, swap, leave, tool windows, clicks
// into inactive windows, closing the main window.
#include <gtest/gtest.h>

#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// Each test makes its main window first, shows it with ShowMainForm, and then compares the
// driver's stack and the joined log after a few steps. Since the log is compared as one string, a
// missing, extra or reordered event fails the test.
class WindowStackTest : public ToolkitTest {
 protected:
  // The class name "T" + name must be the same in MakeForm and in the definition text, so both are
  // built from one argument. The forms share one log, which puts the events of different windows
  // into a single sequence.
  TTestForm* Room(const std::string& name, int w = 640, int h = 480) {
    return MakeForm("T" + name, RoomDefinition(name, "T" + name, w, h), &log);
  }
  // The front of the driver's stack is the topmost window, so the names come out from top to
  // bottom: Gate shown over Start gives {"Gate", "Start"}.
  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    for (TForm* f : driver.stack()) out.push_back(f->Name);
    return out;
  }
  // Tests clear this just before the step they examine, so that the events of the setup do not
  // appear in the comparison.
  Log log;
};

TEST_F(WindowStackTest, ShowingAHiddenWindowRunsShowThenDeactivatesTheOldBeforeActivatingTheNew) {
  TTestForm* start = Room("Start", 632, 472);
  TTestForm* gate = Room("Gate");
  Application->ShowMainForm();
  EXPECT_EQ(log.joined(), "Start.Show Start.Activate");
  log.clear();
  // Gate's OnShow runs while Start is still the active window; only afterwards do the deactivation
  // and activation follow. A handler in OnShow can therefore not assume that its window is active
  // yet.
  gate->Show();
  EXPECT_EQ(log.joined(), "Gate.Show Start.Deactivate Gate.Activate");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Gate", "Start"}));
  EXPECT_EQ(driver.active(), gate);
  // The backend mirrors the toolkit's stack and focus.
  EXPECT_EQ(driver.backend().stack, (std::vector<plat::WindowId>{gate->WindowId(), start->WindowId()}));
  EXPECT_EQ(driver.backend().focus, gate->WindowId());
}

// The stack on its own: an open menu above the modal boxes (the newest
// first), above the floating windows, above the program's own; the window
// system gets that order, and hit-testing takes the topmost shown window.
TEST_F(WindowStackTest, TheStackOrdersMenuBoxesFloatingAndOwnWindowsAndHitsTheTopmost) {
  TTestForm* a = Room("A");
  TTestForm* b = Room("B");
  TTestForm* film = Room("Film", 300, 200);
  TTestForm* box1 = Room("Box1", 200, 100);
  TTestForm* box2 = Room("Box2", 200, 100);
  TTestForm* menu = Room("Menu", 100, 50);
  Application->ShowMainForm();
  // The main window a is already shown by ShowMainForm, so the loop leaves it out. All six must be
  // visible here, since Shown and At are checked on shown windows.
  for (TForm* f : {b, film, box1, box2, menu}) f->Show();
  // This stack is separate from the driver's and is filled by hand. Within a group the later call
  // lies higher: Raise(a) then Raise(b) puts b over a, and PushModal(box2) after box1 puts box2 on
  // top.
  TWindowStack s;
  s.Raise(a);
  s.Raise(b);
  s.Float(film);
  s.PushModal(box1);
  s.PushModal(box2);
  s.SetMenu(menu);
  // b is made active on purpose although boxes are open: the focus check below shows that the
  // newest modal box takes precedence over the active window.
  s.SetActive(b);
  const std::vector<TForm*> order = {menu, box2, box1, film, b, a};
  EXPECT_EQ(s.Shown(), order);
  // Apply passes the order and the focus to the backend, so the backend is compared only after it.
  s.Apply();
  std::vector<plat::WindowId> ids;
  for (TForm* f : order) ids.push_back(f->WindowId());
  EXPECT_EQ(driver.backend().stack, ids);
  EXPECT_EQ(driver.backend().focus, box2->WindowId());  // a modal box has the focus
  // Every window is centred: the centre hits each in turn as the one above goes.
  for (TForm* f : order) {
    // The point is the middle of the 1024 x 768 screen. Removing each window after its hit exposes
    // the next in the expected order, until the stack is empty and At returns null.
    EXPECT_EQ(s.At(512, 384), f) << f->Name;
    s.Remove(f);
  }
  EXPECT_EQ(s.At(512, 384), nullptr);
}

TEST_F(WindowStackTest, WindowsAreCentredOnTheScreenAtTheirFirstShowing) {
  TTestForm* start = Room("Start", 632, 472);
  TTestForm* gate = Room("Gate");
  Application->ShowMainForm();
  gate->Show();
  // With a 1024 x 768 screen, Start lands at (196, 148) and Gate at (192, 144), which is where the
  // offset of four in both directions comes from.
  EXPECT_EQ(start->ScreenLeft(), (1024 - 632) / 2);
  EXPECT_EQ(start->ScreenTop(), (768 - 472) / 2);
  EXPECT_EQ(gate->ScreenLeft(), (1024 - 640) / 2);
  // A 632 x 472 room lies four pixels inside a 640 x 480 one.
  EXPECT_EQ(start->ScreenLeft() - gate->ScreenLeft(), 4);
  EXPECT_EQ(start->ScreenTop() - gate->ScreenTop(), 4);
}

TEST_F(WindowStackTest, ShowingAVisibleWindowBeneathRaisesAndActivatesItWithoutShow) {
  Room("Start");
  TTestForm* t1 = Room("Turm1");
  TTestForm* t2 = Room("Turm2");
  Application->ShowMainForm();
  t1->Show();
  t2->Show();
  log.clear();
  // The exit strip of the stairs: show the tower outside, close the stairs.
  t1->Show();
  // Turm2 already lost activation when Turm1 was raised, so closing it adds nothing to the log.
  // Turm1 was visible all along and therefore logs no Show either.
  t2->Close();
  EXPECT_EQ(log.joined(), "Turm2.Deactivate Turm1.Activate");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Turm1", "Start"}));
  EXPECT_FALSE(t2->Visible());
}

TEST_F(WindowStackTest, SwapShowsTheTargetBeforeClosingSoTheRoomBeneathIsNotActivated) {
  Room("Start");
  TTestForm* a = Room("A");
  TTestForm* b = Room("B");
  Application->ShowMainForm();
  a->Show();
  log.clear();
  // While A is still open, B takes the activation directly from it. The Close that follows hits an
  // inactive window and logs nothing, so Start stays out of the sequence.
  b->Show();
  a->Close();
  EXPECT_EQ(log.joined(), "B.Show A.Deactivate B.Activate");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"B", "Start"}));
}

TEST_F(WindowStackTest, ClosingFirstThenShowingActivatesTheWindowBeneathInBetween) {
  Room("Start");
  TTestForm* a = Room("A");
  TTestForm* b = Room("B");
  Application->ShowMainForm();
  a->Show();
  log.clear();
  // The opposite order to the swap: with A gone and B not yet shown, Start becomes active for a
  // moment, and its handlers run once for activation and once for deactivation.
  a->Close();
  b->Show();
  EXPECT_EQ(log.joined(), "A.Deactivate Start.Activate B.Show Start.Deactivate B.Activate");
}

TEST_F(WindowStackTest, ALeaveUncoversExactlyTheRoomBeneathAtEveryDepth) {
  std::vector<TTestForm*> rooms{Room("Start")};
  for (const char* n : {"Tor", "down1", "down2", "down3", "underroom", "underroom_up"}) rooms.push_back(Room(n));
  Application->ShowMainForm();
  for (size_t i = 1; i < rooms.size(); ++i) rooms[i]->Show();
  ASSERT_EQ(driver.stack().size(), 7u);
  // The index is unsigned, so the loop stops at 1 and never counts below zero; the main window at
  // index 0 stays open. After closing rooms[i], i windows remain: closing rooms[6] of the seven
  // leaves six.
  for (size_t i = rooms.size() - 1; i >= 1; --i) {
    log.clear();
    rooms[i]->Close();
    EXPECT_EQ(driver.active(), rooms[i - 1]);
    EXPECT_EQ(log.joined(), rooms[i]->Name + ".Deactivate " + rooms[i - 1]->Name + ".Activate");
    EXPECT_EQ(driver.stack().size(), i);
  }
}

TEST_F(WindowStackTest, ALeaveActivatesAToolWindowAboveTheUncoveredRoomInstead) {
  TTestForm* start = Room("Start");
  TTestForm* trees = Room("Trees");
  // Log entries carry the object name from the definition, "zettel", not the class name "Tzettel".
  TTestForm* notes = MakeForm("Tzettel",
                              "object zettel: Tzettel\n BorderStyle = bsToolWindow\n Position = poScreenCenter\n"
                              " ClientWidth = 319\n ClientHeight = 100\n OnShow = FormShow\n"
                              " OnActivate = FormActivate\n OnDeactivate = FormDeactivate\nend\n",
                              &log);
  Application->ShowMainForm();
  notes->Show();
  // Trees is shown after the notes, so the stack is Trees, zettel, Start. Closing Trees uncovers
  // the tool window, not the room.
  trees->Show();
  log.clear();
  trees->Close();
  EXPECT_EQ(driver.active(), notes);
  EXPECT_EQ(log.joined(), "Trees.Deactivate zettel.Activate");
  // The room beneath is activated only when the player clicks it.
  log.clear();
  // The 319 x 100 tool window is centred over the 640 x 480 room and leaves its corner free, so a
  // click at (5, 5) lands in Start.
  driver.click(start, 5, 5);
  EXPECT_EQ(log.joined(), "zettel.Deactivate Start.Activate");
  EXPECT_EQ(driver.stack().front(), start);
}

TEST_F(WindowStackTest, APressInAnInactiveWindowRaisesAndActivatesIt) {
  TTestForm* start = Room("Start");
  // The definition names no OnShow handler, so only activation and deactivation of this window can
  // reach the log.
  TTestForm* small = MakeForm("TSmall",
                              "object Small: TSmall\n BorderStyle = bsToolWindow\n Position = poScreenCenter\n"
                              " ClientWidth = 100\n ClientHeight = 50\n OnActivate = FormActivate\n"
                              " OnDeactivate = FormDeactivate\nend\n",
                              &log);
  Application->ShowMainForm();
  small->Show();
  log.clear();
  // The checks stand between press and release, because raising and activating must already happen
  // on the press. The release at the end completes the click.
  driver.press(start, 3, 3);
  EXPECT_EQ(driver.active(), start);
  EXPECT_EQ(driver.stack().front(), start);
  EXPECT_EQ(log.joined(), "Small.Deactivate Start.Activate");
  driver.release(start, 3, 3);
}

TEST_F(WindowStackTest, ClosingTheMainWindowTerminatesEvenUnderOtherRooms) {
  TTestForm* start = Room("Start");
  TTestForm* a = Room("A");
  Application->ShowMainForm();
  a->Show();
  start->Close();
  EXPECT_TRUE(Application->Terminated());
}

TEST_F(WindowStackTest, ClosingAnotherWindowOnlyHidesIt) {
  Room("Start");
  TTestForm* a = Room("A");
  Application->ShowMainForm();
  a->Show();
  a->Close();
  EXPECT_FALSE(Application->Terminated());
  EXPECT_FALSE(a->Visible());
  // Shown again later, it gets OnShow once more.
  log.clear();
  // Closing did not destroy the form, so the same pointer can be shown again. Having been hidden,
  // it goes through the full sequence with OnShow.
  a->Show();
  EXPECT_EQ(log.joined(), "A.Show Start.Deactivate A.Activate");
}

TEST_F(WindowStackTest, AWindowThatClosesItselfInItsShowHandlerStaysHidden) {
  TTestForm* start = Room("Start");
  // The handler captures the variable loading by reference while it is still being initialised.
  // That works because the handler reads it only when Show runs, after MakeForm has returned.
  TTestForm* loading = MakeForm(
      "Tloading", RoomDefinition("loading", "Tloading"), &log,
      {{"FormShow", Notify([&](TObject*) {
          log("loading.Show");
          loading->Close();
        })}});
  Application->ShowMainForm();
  log.clear();
  loading->Show();
  EXPECT_FALSE(loading->Visible());
  EXPECT_EQ(driver.active(), start);
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"Start"}));
  // Start gets no Deactivate: the window was already closed when its show handler returned, so the
  // activation was never handed over.
  EXPECT_EQ(log.joined(), "loading.Show");
}

TEST_F(WindowStackTest, AFloatingToolkitWindowLiesAboveTheRoomsWithoutTakingTheFocus) {
  TTestForm* start = Room("Start");
  TTestForm* gate = Room("Gate");
  // This form is created without an owner, so the test has to delete it itself.
  auto* film = new TForm(nullptr);
  film->FromDefinition = false;
  film->IsToolkitWindow = true;
  film->BorderStyle = bsNone;
  film->SetBounds(0, 0, 160, 120);
  Application->ShowMainForm();
  film->Show();
  log.clear();
  // Gate is shown after the film and still ends up beneath it, while the focus goes to Gate.
  // Floating windows keep their place above the rooms whatever the order of showing.
  gate->Show();
  EXPECT_EQ(driver.backend().stack,
            (std::vector<plat::WindowId>{film->WindowId(), gate->WindowId(), start->WindowId()}));
  EXPECT_EQ(driver.backend().focus, gate->WindowId());
  EXPECT_EQ(log.joined(), "Gate.Show Start.Deactivate Gate.Activate");
  // Deleting the form while it is shown must also take it out of the backend's stack, otherwise
  // the id of a dead window would remain there.
  delete film;
  EXPECT_EQ(driver.backend().stack, (std::vector<plat::WindowId>{gate->WindowId(), start->WindowId()}));
}

// The desktop moves a window (its window manager's placing, a drag by the
// title): the room beneath takes the clicks where the window was.
TEST_F(WindowStackTest, AWindowMovedByTheDesktopNoLongerCoversItsOldPlace) {
  // Counts clicks on the image that fills Start, and so tells whether a click reached the room or
  // was caught by a window above.
  int spots = 0;
  TTestForm* start = MakeForm("TStart",
                              RoomDefinition("Start", "TStart", 640, 480,
                                             "  object Spot: TImage\n    Align = alClient\n    OnClick = SpotClick\n  end\n"),
                              &log, {{"SpotClick", Notify([&spots](TObject*) { ++spots; })}});
  TTestForm* small = MakeForm("TSmall", RoomDefinition("Small", "TSmall", 100, 50));
  auto* film = new TForm(nullptr);
  film->FromDefinition = false;
  film->IsToolkitWindow = true;
  film->BorderStyle = bsNone;
  film->Position = poScreenCenter;
  film->SetBounds(0, 0, 160, 120);
  Application->ShowMainForm();
  struct Case {
    const char* what;
    TForm* moved;
  } cases[] = {{"a room above", small}, {"a toolkit window floating above", film}};
  for (const Case& c : cases) {
    c.moved->Show();
    const int old_x = c.moved->ScreenLeft(), old_y = c.moved->ScreenTop();
    plat::InputEvent ev;
    ev.type = plat::InputType::Moved;
    ev.window = c.moved->WindowId();
    // The event carries screen coordinates. With Start at (192, 144) the window goes to (692,
    // 544), far enough from the middle that it no longer overlaps its old place.
    ev.x = start->ScreenLeft() + 500;
    ev.y = start->ScreenTop() + 400;
    driver.backend().queue.push_back(ev);
    driver.process();
    EXPECT_EQ(c.moved->ScreenLeft(), ev.x) << c.what;
    EXPECT_EQ(c.moved->ScreenTop(), ev.y) << c.what;
    spots = 0;
    // The old place is converted from screen to Start's coordinates. For the 160 x 120 film,
    // formerly at (432, 304), the click goes to (250, 170).
    driver.click(start, old_x - start->ScreenLeft() + 10, old_y - start->ScreenTop() + 10);
    EXPECT_EQ(spots, 1) << c.what;
    c.moved->Hide();
  }
  delete film;
}

TEST_F(WindowStackTest, TheSystemCloseCommandOnTheMainWindowEndsTheGame) {
  TTestForm* start = Room("Start");
  Application->ShowMainForm();
  driver.close_request(start);
  EXPECT_TRUE(Application->Terminated());
}

// A tool window without a system menu (the splash) offers no close box: the
// desktop's close request and Alt+F4 leave it open, and the window system is
// told so. With one, either closes it, and the room beneath takes the focus.
TEST_F(WindowStackTest, OnlyAWindowWithASystemMenuClosesFromOutside) {
  struct Case {
    const char* icons;  // empty: the default
    // An empty string leaves the BorderIcons line out of the definition, which differs from "[]",
    // an explicitly empty set. The last case shows that the identifier is matched without regard
    // to case.
    bool closable;
  } cases[] = {{"", true}, {"[]", false}, {"[biMinimize, biMaximize]", false}, {"[biSystemMenu]", true},
               {"[bisystemmenu]", true}};
  TTestForm* start = Room("Start");
  Application->ShowMainForm();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("BorderIcons ") + c.icons);
    const std::string name = "Tool" + std::to_string(n++);
    const std::string extra = std::string("  BorderStyle = bsToolWindow\n") +
                              (*c.icons ? std::string("  BorderIcons = ") + c.icons + "\n" : "");
    TTestForm* tool = MakeForm("T" + name, RoomDefinition(name, "T" + name, 200, 100, "", extra), &log);
    EXPECT_EQ(tool->HasSystemMenu(), c.closable);
    for (bool by_keys : {false, true}) {
      tool->Show();
      ASSERT_EQ(driver.active(), tool);
      EXPECT_EQ(driver.backend().windows[tool->WindowId()].setup.closable, c.closable);
      if (by_keys) {
        driver.key(plat::kKeyF4, true);
      } else {
        driver.close_request(tool);
      }
      EXPECT_EQ(tool->Visible(), !c.closable) << (by_keys ? "Alt+F4" : "close box");
      EXPECT_EQ(driver.active(), c.closable ? start : tool);
      EXPECT_FALSE(Application->Terminated());
      // A window that refused to close is still open here. Hiding it lets the next round begin
      // with Start active and the tool window hidden.
      tool->Hide();
    }
  }
}

// The folder goes before the cut at the dot, or "/a.b/Spiel" would be cut inside its folder.
// "MyGame.v2.bin" becomes "MyGame", then "Mygame"; the first letter keeps its case, so "pRALO"
// gives "pralo".
TEST(DefaultTitleTest, ProgramNameWithoutFolderCutAtTheFirstDotLowerCasedAfterTheFirstLetter) {
  struct Case {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/games/pralo", "pralo"},
      {"C:\\SPIELE\\PRALO.EXE", "Pralo"},
      {"/opt/x/MyGame.v2.bin", "Mygame"},
      {"pRALO", "pralo"},
      {"/a.b/Spiel", "Spiel"},
  };
  for (const auto& c : cases) EXPECT_EQ(TApplication::DefaultTitle(c.path), c.title) << c.path;
}

}  // namespace

// The desktop (task bar, Alt+Tab) activates a window the toolkit considers
// covered: the toolkit's own order and focus come back, and no room runs a
// handler, since nothing changed for the game.
TEST_F(WindowStackTest, AWindowActivatedFromOutsideGivesWayToTheToolkitsActiveWindow) {
  TTestForm* start = Room("Start");
  TTestForm* a = Room("A");
  Application->ShowMainForm();
  a->Show();
  log.clear();
  // The first round names the covered window, the second the one that is already active. In both,
  // the backend's disturbed order must be put right.
  for (plat::WindowId outside : {start->WindowId(), a->WindowId()}) {
    // Writing straight into the backend imitates the desktop's change without the toolkit's own
    // stack knowing of it; the queued event is what makes the toolkit restore its order.
    driver.backend().stack = {start->WindowId(), a->WindowId()};
    driver.backend().focus = start->WindowId();
    plat::InputEvent ev;
    ev.type = plat::InputType::Activated;
    ev.window = outside;
    ev.x = start->ScreenLeft() + 3;
    ev.y = start->ScreenTop() + 3;
    driver.backend().queue.push_back(ev);
    driver.process();
    EXPECT_EQ(driver.backend().stack, (std::vector<plat::WindowId>{a->WindowId(), start->WindowId()})) << outside;
    EXPECT_EQ(driver.backend().focus, a->WindowId()) << outside;
    EXPECT_EQ(driver.active(), a);
  }
  EXPECT_EQ(log.joined(), "");
  // The next click works in the room on top.
  driver.click(a, 5, 5);
  EXPECT_EQ(driver.active(), a);
}
