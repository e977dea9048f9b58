// The invisible click area: draws nothing, shows its cursor, reports clicks
// and moves, and stacks among the plain controls in creation order.
#include <gtest/gtest.h>

#include "controls/HotSpot.h"
#include "controls/registry.h"
#include "tests/common/control_fixtures.h"

using namespace ctltest;

namespace {

// One object block, indented to stand in the body given to Room(). `more` goes in just before the
// closing "end", so it must be whole property lines, each with its own line break.
std::string Hotspot(const std::string& name, int l, int t, int w, int h, const std::string& more = "") {
  return "  object " + name + ": THotspot\n    Left = " + std::to_string(l) + "\n    Top = " + std::to_string(t) +
         "\n    Width = " + std::to_string(w) + "\n    Height = " + std::to_string(h) + "\n" + more + "  end\n";
}

// Both masks hold one entry per pixel, 32 * 32 of them, to match the width and height.
plat::CursorShape Shape() {
  plat::CursorShape s;
  s.system = plat::CursorShape::Custom;
  s.width = s.height = 32;
  s.and_mask.assign(32 * 32, 1);
  s.xor_mask.assign(32 * 32, 0);
  return s;
}

class HotspotTest : public ControlTest {
 protected:
  // The base class sets up the picture and its click handler first. The controls are registered
  // before a test builds a window that names THotspot. Number 5 is left without a shape on
  // purpose: the cursor test expects the arrow for it.
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGameControls();
    for (int n : {2, 4, 6, 7, 8}) Screen->SetCursor(n, Shape());
  }
};

TEST_F(HotspotTest, CreateMakesA25By25AreaAndADefinitionWithoutSizeKeepsIt) {
  TTestForm* f = Make(Room("  object H: THotspot\n    Left = 30\n    Top = 40\n  end\n"));
  auto* h = f->Get<THotspot>("H");
  ASSERT_NE(h, nullptr);
  // Rect holds left, top, right, bottom, so the default 25 by 25 gives 30 + 25 = 55 and 40 + 25 =
  // 65.
  EXPECT_EQ(h->BoundsRect(), (plat::Rect{30, 40, 55, 65}));
  EXPECT_TRUE(h->Visible());
  EXPECT_TRUE(h->Enabled());
  EXPECT_EQ(h->Cursor, crDefault);
  // csOpaque is in the mask but not in the expected value, so it must be clear; style flags
  // outside the mask are not checked.
  EXPECT_EQ(h->ControlStyle & (csCaptureMouse | csClickEvents | csDblClicks | csOpaque),
            unsigned(csCaptureMouse | csClickEvents | csDblClicks));
  // Without owner or definition, the size can only come from the constructor.
  THotspot made(nullptr);
  EXPECT_EQ(made.Width(), 25);
  EXPECT_EQ(made.Height(), 25);
}

// Three cases at once: an area over the whole picture, one lying inside it, and one reaching a
// pixel past the top and right edges (600 + 41 = 641).
TEST_F(HotspotTest, EveryPixelBeneathStaysAsThePictureHasIt) {
  LogClick("HClick");
  TTestForm* f = Make(Room(Hotspot("H", 0, 0, 640, 480, "    Cursor = 7\n    OnClick = HClick\n") +
                           Hotspot("Small", 100, 100, 17, 17) + Hotspot("Edge", 600, -1, 41, 30)));
  driver.move(f, 105, 105);
  // Asks for a repaint after the pointer has entered, so that hovering and redrawing both get
  // their chance to leave a mark.
  f->Get<THotspot>("Small")->Invalidate();
  const plat::Pixmap& img = driver.image(f);
  // Equal sizes are required first, as the pixel vectors alone would not tell a different shape
  // from different content.
  ASSERT_EQ(img.width, back_.width);
  ASSERT_EQ(img.height, back_.height);
  EXPECT_TRUE(img.pixels == back_.pixels);
}

TEST_F(HotspotTest, WithoutAHandlerItShowsItsCursorAndSwallowsTheClick) {
  TTestForm* f = Make(Room(Hotspot("H", 100, 100, 50, 50, "    Cursor = 7\n")));
  driver.move(f, 120, 120);
  EXPECT_EQ(driver.cursor(), Screen->CursorFor(7));
  driver.click(f, 120, 120);
  driver.double_click(f, 120, 120);
  // The picture beneath does not get the click either.
  EXPECT_EQ(log.joined(), "");
  // A click outside the area does reach the picture, which shows that the empty log above was not
  // due to a dead handler.
  driver.click(f, 300, 300);
  EXPECT_EQ(log.joined(), "Image1Click");
}

// Number 0 stands for a definition with no Cursor line, and 5 for a number with no shape bound to
// it; both must show the arrow.
TEST_F(HotspotTest, CursorNumbersShowTheirShapeOrTheArrow) {
  struct Case {
    int cursor;
    plat::CursorShape::System expect;
  } cases[] = {{0, plat::CursorShape::Arrow}, {5, plat::CursorShape::Arrow},  {2, plat::CursorShape::Custom},
               {4, plat::CursorShape::Custom}, {6, plat::CursorShape::Custom}, {7, plat::CursorShape::Custom},
               {8, plat::CursorShape::Custom}};
  std::string body;
  // Areas 50 wide stand 60 apart in one row, so seven of them end at 6 * 60 + 50 = 410 and none
  // overlap.
  for (size_t i = 0; i < std::size(cases); ++i)
    body += Hotspot("H" + std::to_string(i), int(i) * 60, 0, 50, 50,
                    cases[i].cursor ? "    Cursor = " + std::to_string(cases[i].cursor) + "\n" : "");
  TTestForm* f = Make(Room(body));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Step off onto a bound shape first, so an unchanged cursor cannot pass.
    Screen->SetCursor(1, Shape());
    f->Get("Image1")->Cursor = 1;
    // The areas end at y = 50, so this point lies on the picture alone.
    driver.move(f, 300, 300);
    ASSERT_EQ(driver.cursor(), Screen->CursorFor(1));
    // Ten pixels into area i, for example (190, 10) for the fourth.
    driver.move(f, int(i) * 60 + 10, 10);
    EXPECT_EQ(driver.cursor().system, cases[i].expect) << "cursor " << cases[i].cursor;
    // Custom alone does not say which shape is shown, so it is also compared with the one bound to
    // this number.
    if (cases[i].expect == plat::CursorShape::Custom) {
      EXPECT_EQ(driver.cursor(), Screen->CursorFor(cases[i].cursor));
    }
  }
}

TEST_F(HotspotTest, EveryMoveIsReportedRelativeToTheArea) {
  Log moves;
  // Bound before Make(), which gives the window a copy of the handler map; an entry added
  // afterwards would not be found there.
  handlers["HMove"] = HandlerRef::Make<TMouseMoveEventSig>(
      [&](TObject* s, TShiftState, int x, int y) { moves(std::to_string(x) + "," + std::to_string(y)); });
  TTestForm* f = Make(Room(Hotspot("H", 100, 200, 50, 50, "    OnMouseMove = HMove\n")));
  driver.move(f, 100, 200);
  driver.move(f, 110, 230);
  // The same point a second time is still reported, hence "10,30" twice in the log.
  driver.move(f, 110, 230);
  // The last pixel inside: 100 + 50 - 1 = 149 across and 200 + 50 - 1 = 249 down, reported as
  // 49,49.
  driver.move(f, 149, 249);
  driver.move(f, 150, 249);  // just outside
  EXPECT_EQ(moves.joined(), "0,0 10,30 10,30 49,49");
}

TEST_F(HotspotTest, PressReleaseClickAndDoubleClickReachTheirEvents) {
  // Logs the button's number and the position, so one line of text checks order, button and
  // coordinates together.
  handlers["HDown"] = HandlerRef::Make<TMouseEventSig>([&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
    log("down" + std::to_string(int(b)) + "@" + std::to_string(x) + "," + std::to_string(y));
  });
  handlers["HUp"] = HandlerRef::Make<TMouseEventSig>([&](TObject* s, TMouseButton b, TShiftState, int x, int y) {
    log("up" + std::to_string(int(b)) + "@" + std::to_string(x) + "," + std::to_string(y));
  });
  LogClick("HClick");
  LogClick("HDblClick");
  TTestForm* f = Make(Room(Hotspot("H", 10, 20, 50, 50,
                                   "    OnClick = HClick\n    OnDblClick = HDblClick\n"
                                   "    OnMouseDown = HDown\n    OnMouseUp = HUp\n")));
  driver.click(f, 15, 27);
  // Coordinates are relative to the area: 15 - 10 = 5 and 27 - 20 = 7. The click event comes after
  // the release.
  EXPECT_EQ(log.joined(), "down0@5,7 up0@5,7 HClick");
  log.clear();
  driver.double_click(f, 15, 27);
  // Only the presence of the double click is required, not which other events surround it.
  EXPECT_NE(log.joined().find("HDblClick"), std::string::npos) << log.joined();
}

TEST_F(HotspotTest, TheLaterOfTwoOverlappingControlsTakesTheClick) {
  for (const char* n : {"AClick", "BClick", "ZetClick"}) LogClick(n);
  // The order in this text is the order of creation, and so the stacking. A and B share 150 to 199
  // in both directions, zet lies wholly within Under, and pic covers the upper left part of Over,
  // from (400, 100) to (429, 129).
  std::string body = Hotspot("A", 100, 100, 100, 100, "    Cursor = 4\n    OnClick = AClick\n") +
                     Hotspot("B", 150, 150, 100, 100, "    Cursor = 6\n    OnClick = BClick\n") +
                     Hotspot("Under", 300, 300, 60, 60, "    Cursor = 7\n    OnClick = AClick\n") +
                     "  object zet: TImage\n    Left = 320\n    Top = 320\n    Width = 20\n    Height = 20\n"
                     "    OnClick = ZetClick\n  end\n" +
                     Hotspot("Over", 400, 100, 50, 50, "    OnClick = BClick\n") +
                     "  object pic: TImage\n    Left = 380\n    Top = 80\n    Width = 50\n    Height = 50\n"
                     "    OnClick = ZetClick\n  end\n";
  TTestForm* f = Make(Room(body));
  // Hotspot over hotspot, a picture over a hotspot (the notes button over
  // its hover zone), and a picture made after a hotspot where they meet.
  struct Case {
    int x, y;
    const char* expect;
  } cases[] = {{110, 110, "AClick"},  {160, 160, "BClick"},  {240, 240, "BClick"}, {310, 310, "AClick"},
               {325, 325, "ZetClick"}, {440, 140, "BClick"}, {410, 110, "ZetClick"}, {390, 90, "ZetClick"},
               {50, 50, "Image1Click"}};
  // For example (160, 160) lies in both A and B and goes to B, the later one, while (410, 110)
  // lies in both Over and pic and goes to pic. (50, 50) lies in none of them and falls through to
  // the room's picture.
  for (const auto& c : cases) {
    log.clear();
    driver.click(f, c.x, c.y);
    EXPECT_EQ(log.joined(), c.expect) << c.x << "," << c.y;
  }
  // Hidden, the covering picture lets the hotspot beneath have the click again.
  f->Get("zet")->Hide();
  log.clear();
  driver.click(f, 325, 325);
  EXPECT_EQ(log.joined(), "AClick");
}

// The area spans x 600 to 640 and y -1 to 28, so its last column and first row lie outside the 640
// wide room.
TEST_F(HotspotTest, OnlyThePartInsideTheWindowReacts) {
  LogClick("EdgeClick");
  TTestForm* f = Make(Room(Hotspot("Edge", 600, -1, 41, 30, "    Cursor = 8\n    OnClick = EdgeClick\n")));
  // The two upper corners that can still be reached, and the lowest row: -1 + 30 - 1 = 28.
  for (auto [x, y] : {std::pair{600, 0}, std::pair{639, 0}, std::pair{639, 28}}) {
    log.clear();
    driver.click(f, x, y);
    EXPECT_EQ(log.joined(), "EdgeClick") << x << "," << y;
  }
  log.clear();
  // One row further down the area has ended, and the picture takes the click.
  driver.click(f, 639, 29);
  EXPECT_EQ(log.joined(), "Image1Click");
}

TEST_F(HotspotTest, RoundTripsThroughAWindowDefinition) {
  LogClick("HClick");
  LogClick("HDblClick");
  // These handlers do nothing; they exist so that the names in the definition can be found and
  // written out again.
  handlers["HMove"] = HandlerRef::Make<TMouseMoveEventSig>([](TObject*, TShiftState, int, int) {});
  handlers["HDown"] = HandlerRef::Make<TMouseEventSig>([](TObject*, TMouseButton, TShiftState, int, int) {});
  handlers["HUp"] = HandlerRef::Make<TMouseEventSig>([](TObject*, TMouseButton, TShiftState, int, int) {});
  // H sets every property under test, including a negative Top and a width beyond the room. Plain
  // has just the size a new area starts with, and must come back with it too.
  TTestForm* f = Make(Room(Hotspot("H", 5, -1, 641, 17,
                                   "    Cursor = 7\n    Hint = 'Tor'\n    Tag = 3\n    OnClick = HClick\n"
                                   "    OnDblClick = HDblClick\n    OnMouseMove = HMove\n    OnMouseDown = HDown\n"
                                   "    OnMouseUp = HUp\n") +
                           Hotspot("Plain", 25, 25, 25, 25)));
  std::string text = TWriter::WriteRootComponent(f);
  // The events in their published order, after the inherited properties.
  size_t at = text.find("object H: THotspot");
  ASSERT_NE(at, std::string::npos) << text;
  std::vector<size_t> order;
  for (const char* p : {"Tag = 3", "Left = 5", "Top = -1", "Width = 641", "Height = 17", "Cursor = 7", "Hint = 'Tor'",
                        "OnClick = HClick", "OnDblClick = HDblClick", "OnMouseMove = HMove", "OnMouseDown = HDown",
                        "OnMouseUp = HUp"}) {
    // Every search begins at the same place rather than after the last hit, so the positions come
    // out ascending only if the lines are in the listed order.
    order.push_back(text.find(p, at));
    EXPECT_NE(order.back(), std::string::npos) << p << "\n" << text;
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
  TTestForm* again = Make(text);
  // Writing the second window must give the same text, so nothing may be lost or changed by
  // reading it back.
  EXPECT_EQ(TWriter::WriteRootComponent(again), text);
  auto* h = again->Get<THotspot>("H");
  ASSERT_NE(h, nullptr);
  // Right and bottom follow from the size: 5 + 641 = 646 and -1 + 17 = 16.
  EXPECT_EQ(h->BoundsRect(), (plat::Rect{5, -1, 646, 16}));
  EXPECT_EQ(h->Cursor, 7);
  EXPECT_EQ(h->Tag, 3);
  EXPECT_EQ(again->Get<THotspot>("Plain")->BoundsRect(), (plat::Rect{25, 25, 50, 50}));
}

}  // namespace
