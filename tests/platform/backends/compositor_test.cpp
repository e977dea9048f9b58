// The one-window presentation's desktop: the toolkit's windows composed on a
// black backdrop in its order and at its places, only changed areas redone;
// and the caption frames the toolkit draws where no window manager does.
#include "platform/backends/compositor.h"

#include <gtest/gtest.h>

#include "tests/common/test_forms.h"

using namespace testkit;
using plat::Pixel;
using plat::Pixmap;
using plat::Rect;
using plat::rgb;

namespace {

TEST(FitDesktop, TheLargestWholeFactorThatFitsCentredAndNeverANegativeOffset) {
  struct Case {
    int out_w, out_h, desk_w, desk_h;
    plat::DesktopLayout want;
  } cases[] = {
      {1920, 1080, 960, 540, {2, 0, 0}},
      {1000, 700, 640, 480, {1, 180, 110}},
      {1300, 1000, 640, 480, {2, 10, 20}},
      {3840, 2160, 640, 480, {4, 640, 120}},
      {600, 400, 640, 480, {1, 0, 0}},  // smaller than the desktop: its top left part
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::FitDesktop(c.out_w, c.out_h, c.desk_w, c.desk_h), c.want) << c.out_w << "x" << c.out_h;
  }
}

class CompositorTest : public ToolkitTest {
 protected:
  CompositorTest() {
    driver.backend().desktop = &desktop;
    desktop.SetSize(1024, 768);
  }
  // The windows outlive the fixture's desktop: they go with the driver.
  ~CompositorTest() override { driver.backend().desktop = nullptr; }
  TTestForm* Window(const std::string& name, int w, int h, const std::string& color, const std::string& extra = "") {
    return MakeForm("T" + name, RoomDefinition(name, "T" + name, w, h, "", "  Color = " + color + "\n" + extra));
  }
  const Pixmap& Desktop() {
    driver.process();
    last_areas = desktop.Compose();
    return desktop.Picture();
  }
  // The composed picture at a window's client area equals the window's own picture.
  void ExpectShowsWindow(TForm* f) {
    const Pixmap& d = Desktop();
    const Pixmap& img = f->Image();
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        const int sx = f->ScreenLeft() + x, sy = f->ScreenTop() + y;
        if (!d.contains(sx, sy)) continue;
        ASSERT_EQ(d.at(sx, sy), img.at(x, y)) << f->Name << " at " << x << "," << y;
      }
    }
  }
  // The changed areas as ComposeShown gives them, each checked against the
  // desktop composed whole; how many came straight from a window's picture.
  int ShownStraight() {
    driver.process();
    const std::vector<plat::Compositor::Shown> shown = desktop.ComposeShown();
    EXPECT_FALSE(shown.empty());
    int straight = 0;
    for (const auto& a : shown) {
      // Copied first: Picture() composes into the backdrop, which may be `a.picture`.
      Pixmap part(a.area.width(), a.area.height());
      for (int y = a.area.top; y < a.area.bottom; ++y) {
        for (int x = a.area.left; x < a.area.right; ++x) {
          part.at(x - a.area.left, y - a.area.top) = a.picture->at(x - a.x, y - a.y);
        }
      }
      const Pixmap& whole = desktop.Picture();
      if (a.picture != &whole) ++straight;
      for (int y = a.area.top; y < a.area.bottom; ++y) {
        for (int x = a.area.left; x < a.area.right; ++x) {
          if (part.at(x - a.area.left, y - a.area.top) != whole.at(x, y)) {
            ADD_FAILURE() << "at " << x << "," << y;
            return straight;
          }
        }
      }
    }
    return straight;
  }
  plat::Compositor desktop;
  std::vector<Rect> last_areas;
};

TEST_F(CompositorTest, OverlappingWindowsShowInTheToolkitsOrderOnABlackBackdrop) {
  TTestForm* start = Window("Start", 640, 480, "clRed");
  TTestForm* gate = Window("Gate", 320, 240, "clBlue");
  Application->ShowMainForm();
  gate->Show();
  const Pixmap& d = Desktop();
  EXPECT_EQ(d.at(512, 384), rgb(0, 0, 255));   // the gate, centred over the start room
  EXPECT_EQ(d.at(200, 150), rgb(255, 0, 0));   // the start room around it
  EXPECT_EQ(d.at(10, 10), Pixel(0));           // the backdrop
  ExpectShowsWindow(gate);
  // Raised, the start room covers the gate whole; only what the change
  // touched is composed again: the gate's area.
  start->Show();
  EXPECT_EQ(Desktop().at(512, 384), rgb(255, 0, 0));
  EXPECT_EQ(last_areas, (std::vector<Rect>{{352, 264, 672, 504}}));
  ExpectShowsWindow(start);
}

TEST_F(CompositorTest, AHiddenWindowLeavesWhatLiesBeneathAndIsShownAgainAsPresented) {
  Window("Start", 640, 480, "clRed");
  TTestForm* gate = Window("Gate", 320, 240, "clBlue");
  Application->ShowMainForm();
  gate->Show();
  Desktop();
  gate->Close();
  EXPECT_EQ(Desktop().at(512, 384), rgb(255, 0, 0));
  ExpectShowsWindow(Application->ActiveForm());
  // Changed while hidden, the window shows its new picture when shown again.
  gate->SetColor(clLime);
  gate->Show();
  EXPECT_EQ(Desktop().at(512, 384), rgb(0, 255, 0));
  ExpectShowsWindow(gate);
}

TEST_F(CompositorTest, ARoomLeftBehindUnderTheOneEnteredIsNotComposedAgain) {
  TTestForm* start = Window("Start", 640, 480, "clRed");
  TTestForm* next = Window("Next", 640, 480, "clBlue");
  Application->ShowMainForm();
  Desktop();
  next->Show();
  EXPECT_EQ(Desktop().at(512, 384), rgb(0, 0, 255));
  start->Hide();
  EXPECT_EQ(Desktop().at(512, 384), rgb(0, 0, 255));
  EXPECT_TRUE(last_areas.empty());
  // Back: the room shows whole again, over the one it left.
  start->Show();
  EXPECT_EQ(Desktop().at(512, 384), rgb(255, 0, 0));
  ExpectShowsWindow(start);
  next->Hide();
  EXPECT_TRUE(Desktop().at(512, 384) == rgb(255, 0, 0) && last_areas.empty());
}

TEST_F(CompositorTest, AnAreaOneWindowAloneShowsIsTakenFromItsPictureAndReachesTheBackdropWhenAskedFor) {
  TTestForm* start = Window("Start", 640, 480, "clRed");
  TTestForm* gate = Window("Gate", 320, 240, "clBlue");
  Application->ShowMainForm();
  gate->Show();
  Desktop();
  // The gate on top: straight from its picture, again and again (a film).
  for (const TColor c : {clLime, clWhite, clLime}) {
    gate->SetColor(c);
    EXPECT_EQ(ShownStraight(), 1);
  }
  EXPECT_EQ(Desktop().at(512, 384), rgb(0, 255, 0));
  // The start room beneath the gate: composed.
  start->SetColor(clYellow);
  EXPECT_EQ(ShownStraight(), 0);
  EXPECT_EQ(Desktop().at(200, 150), rgb(255, 255, 0));
  ExpectShowsWindow(gate);
  // The gate changed, shown from its picture, then gone: the room beneath shows.
  gate->SetColor(clBlue);
  EXPECT_EQ(ShownStraight(), 1);
  gate->Close();
  EXPECT_EQ(Desktop().at(512, 384), rgb(255, 255, 0));
  ExpectShowsWindow(start);
}

TEST_F(CompositorTest, AWindowPartlyOffTheBackdropShowsItsPartOnIt) {
  Window("Start", 640, 480, "clRed");
  TTestForm* off = Window("Off", 320, 240, "clBlue", "  Position = poDesigned\n  Left = 900\n  Top = 700\n");
  Application->ShowMainForm();
  off->Show();
  const Pixmap& d = Desktop();
  EXPECT_EQ(d.at(900, 700), rgb(0, 0, 255));
  EXPECT_EQ(d.at(1023, 767), rgb(0, 0, 255));
  EXPECT_EQ(d.at(899, 767), Pixel(0));
  ExpectShowsWindow(off);
  for (const Rect& a : last_areas) EXPECT_EQ(a.intersect(d.bounds()), a);
  // Partly above and left of it, too.
  TTestForm* left = Window("Left", 200, 100, "clLime", "  Position = poDesigned\n  Left = -150\n  Top = -60\n");
  left->Show();
  EXPECT_EQ(Desktop().at(0, 0), rgb(0, 255, 0));
  EXPECT_EQ(Desktop().at(50, 40), Pixel(0));
  EXPECT_EQ(Desktop().at(49, 39), rgb(0, 255, 0));
}

class FrameTest : public CompositorTest {
 protected:
  FrameTest() { driver.backend().frames = true; }
  TTestForm* Notes(const std::string& icons = "") {
    return Window("Zettel", 319, 100, "clWhite",
                  "  BorderStyle = bsToolWindow\n  Caption = 'Gefundene Zettel'\n" + icons);
  }
  // The close box on the screen.
  static Rect CloseBox(TForm* f) {
    const Rect outer = f->OuterRect();
    const Rect box = plat::toolkit::CloseBoxOf(f->Kind(), outer.width());
    return Rect{outer.left + box.left, outer.top + box.top, outer.left + box.right, outer.top + box.bottom};
  }
  // Its centre, relative to the client area's top left.
  static void CloseBoxAt(TForm* f, int& x, int& y) {
    const Rect box = CloseBox(f);
    x = (box.left + box.right) / 2 - f->ScreenLeft();
    y = (box.top + box.bottom) / 2 - f->ScreenTop();
  }
};

TEST_F(FrameTest, ACaptionFrameLiesAroundTheClientAreaWhichKeepsItsPictureAndPlace) {
  Window("Start", 640, 480, "clRed");
  TTestForm* notes = Notes();
  Application->ShowMainForm();
  notes->Show();
  EXPECT_EQ(notes->ScreenLeft(), (1024 - 319) / 2);
  EXPECT_EQ(notes->ScreenTop(), (768 - 100) / 2);
  const auto in = plat::toolkit::FrameOf(plat::WindowKind::ToolWindow);
  ASSERT_GT(in.top, in.left);
  // The backend's window is the frame's size.
  const plat::WindowSetup& setup = driver.backend().windows[notes->WindowId()].setup;
  EXPECT_EQ(setup.width, 319 + in.left + in.right);
  EXPECT_EQ(setup.height, 100 + in.top + in.bottom);
  EXPECT_EQ(setup.x, notes->ScreenLeft() - in.left);
  ExpectShowsWindow(notes);
  // The caption bar of the active window: navy.
  const Pixmap& d = Desktop();
  EXPECT_EQ(d.at(notes->ScreenLeft() + 1, notes->ScreenTop() - 3), rgb(0, 0, 128));
  // A second window on top takes the focus: the first one's caption turns grey.
  TTestForm* other = Window("Other", 100, 50, "clWhite", "  BorderStyle = bsDialog\n  Caption = 'Andere'\n  Position = poDesigned\n  Left = 20\n  Top = 40\n");
  other->Show();
  EXPECT_EQ(Desktop().at(notes->ScreenLeft() + 1, notes->ScreenTop() - 3), rgb(128, 128, 128));
  EXPECT_EQ(Desktop().at(other->ScreenLeft() + 1, other->ScreenTop() - 3), rgb(0, 0, 128));
  // Without frames needed, a window is made at its client area's size.
  driver.backend().frames = false;
  TTestForm* plain = Window("Plain", 100, 50, "clWhite", "  BorderStyle = bsToolWindow\n");
  plain->Show();
  EXPECT_EQ(driver.backend().windows[plain->WindowId()].setup.width, 100);
}

TEST_F(FrameTest, APressOnTheCloseBoxClosesAsTheDesktopsCloseRequestDoes) {
  TTestForm* start = Window("Start", 640, 480, "clRed");
  TTestForm* notes = Notes();
  Application->ShowMainForm();
  notes->Show();
  int x, y;
  CloseBoxAt(notes, x, y);
  const Rect box = CloseBox(notes);
  // Raised, its top left edge is light; held down, dark. The window stays until the release.
  EXPECT_EQ(Desktop().at(box.left, box.top), rgb(0xDF, 0xDF, 0xDF));
  driver.press(notes, x, y);
  EXPECT_TRUE(notes->Visible());
  EXPECT_EQ(Desktop().at(box.left, box.top), Pixel(0));
  // Released elsewhere, nothing closes.
  driver.release(notes, x - 60, y);
  EXPECT_TRUE(notes->Visible());
  EXPECT_EQ(Desktop().at(box.left, box.top), rgb(0xDF, 0xDF, 0xDF));
  driver.click(notes, x, y);
  EXPECT_FALSE(notes->Visible());
  EXPECT_EQ(driver.active(), start);
  EXPECT_EQ(Desktop().at(notes->ScreenLeft() + x, notes->ScreenTop() + y), rgb(255, 0, 0));
  // Without a system menu there is no close box: a press there does nothing.
  TTestForm* splash = Window("Splash", 200, 100, "clWhite", "  BorderStyle = bsToolWindow\n  BorderIcons = []\n");
  splash->Show();
  CloseBoxAt(splash, x, y);
  driver.click(splash, x, y);
  EXPECT_TRUE(splash->Visible());
}

TEST_F(FrameTest, TheBoxsCloseBoxAnswersOkWhileTheGamesWindowsTakeNoPress) {
  Window("Start", 640, 480, "clRed");
  TTestForm* notes = Notes("  Position = poDesigned\n  Left = 20\n  Top = 40\n");
  Application->ShowMainForm();
  notes->Show();
  bool notes_stayed = false, answered = false;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    int x, y;
    CloseBoxAt(notes, x, y);
    d.click(notes, x, y);
    notes_stayed = notes->Visible();
    TForm* box = Application->ModalForm();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->Framed());
    // The box has the focus: its caption is the active one.
    desktop.Compose();
    EXPECT_EQ(desktop.Picture().at(box->ScreenLeft() + 1, box->ScreenTop() - 3), rgb(0, 0, 128));
    CloseBoxAt(box, x, y);
    d.click(box, x, y);
    answered = Application->ModalResult(box) == TApplication::kAnswerOk;
  };
  ShowMessageBox("PRALO", "Eine Frage.");
  EXPECT_TRUE(notes_stayed);
  EXPECT_TRUE(answered);
}

}  // namespace
