// Mouse input: which control gets it, capture from press to release, clicks,
// moves, the pop-up menu and the cursor shown.
#include <gtest/gtest.h>

#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// Click areas as the rooms lay them out: pictures without pictures, one of
// them reaching past the window's edges, and a button above them all.
const char* kRoom = R"(object Room: TRoom
  BorderStyle = bsNone
  Position = poScreenCenter
  ClientWidth = 640
  ClientHeight = 480
  PopupMenu = Menue
  object Image1: TImage
    Align = alClient
    OnMouseMove = Image1MouseMove
  end
  object Strip: TImage
    Left = 0
    Top = 440
    Width = 641
    Height = 41
    Cursor = 2
    OnClick = StripClick
  end
  object Top: TImage
    Left = 100
    Top = -1
    Width = 50
    Height = 30
    Cursor = 8
    OnClick = TopClick
  end
  object Lower: TImage
    Left = 400
    Top = 200
    Width = 100
    Height = 100
    Cursor = 4
    OnClick = LowerClick
  end
  object Upper: TImage
    Left = 450
    Top = 250
    Width = 100
    Height = 100
    Cursor = 6
    OnClick = UpperClick
  end
  object Button: TButton
    Left = 420
    Top = 220
    Width = 40
    Height = 20
    OnClick = ButtonClick
  end
  object Hidden: TImage
    Left = 10
    Top = 10
    Width = 50
    Height = 50
    Visible = False
    OnClick = HiddenClick
  end
  object Menue: TPopupMenu
    object Beenden1: TMenuItem
      Caption = 'Beenden'
      OnClick = Beenden1Click
    end
  end
end
)";

class InputTest : public ToolkitTest {
 protected:
  void SetUp() override {
    std::map<std::string, HandlerRef> h;
    for (const char* n : {"StripClick", "TopClick", "LowerClick", "UpperClick", "ButtonClick", "HiddenClick",
                          "Beenden1Click"}) {
      std::string name = n;
      h[name] = Notify([this, name](TObject*) { log(name); });
    }
    h["Image1MouseMove"] = HandlerRef::Make<void(TObject*, TShiftState, int, int)>(
        [this](TObject*, TShiftState, int x, int y) { moves("move " + std::to_string(x) + "," + std::to_string(y)); });
    room = MakeForm("TRoom", kRoom, nullptr, h);
    Application->ShowMainForm();
  }
  TTestForm* room = nullptr;
  Log log, moves;
};

TEST_F(InputTest, TheTopmostVisibleControlUnderThePointerTakesTheClick) {
  struct Case {
    int x, y;
    const char* expect;
  } cases[] = {
      {405, 205, "LowerClick"},   // only the earlier area
      {470, 270, "UpperClick"},   // the overlap: the later one wins
      {430, 225, "ButtonClick"},  // a windowed control lies above both
      {20, 20, ""},               // a hidden area takes nothing
      {300, 100, ""},             // the bare picture has no click handler
      {0, 479, "StripClick"},
      {639, 479, "StripClick"},   // the strip's last column lies outside the window
      {100, 0, "TopClick"},       // the area starting at -1 reacts from row 0
      {149, 28, "TopClick"},
      {149, 29, ""},
  };
  for (const auto& c : cases) {
    log.clear();
    driver.click(room, c.x, c.y);
    EXPECT_EQ(log.joined(), c.expect) << c.x << "," << c.y;
  }
}

TEST_F(InputTest, OnlyTheInsideOfTheWindowReacts) {
  // Just outside the window: a click beside the window reaches nothing.
  plat::InputEvent ev;
  ev.type = plat::InputType::MouseDown;
  ev.x = room->ScreenLeft() + 640;
  ev.y = room->ScreenTop() + 479;
  driver.backend().queue.push_back(ev);
  ev.type = plat::InputType::MouseUp;
  driver.backend().queue.push_back(ev);
  driver.process();
  EXPECT_EQ(log.joined(), "");
}

TEST_F(InputTest, PressOnOneControlAndReleaseOnAnotherIsNoClick) {
  driver.press(room, 405, 205);
  driver.release(room, 10, 460);
  EXPECT_EQ(log.joined(), "");
  // Nor does the captured control get the moves' owner wrong: a later click works.
  driver.click(room, 10, 460);
  EXPECT_EQ(log.joined(), "StripClick");
}

TEST_F(InputTest, MovesGoToTheCapturingControlUntilRelease) {
  auto* image1 = room->Get("Image1");
  driver.press(room, 300, 100);
  ASSERT_EQ(Application->Mouse().Captured(), image1);
  moves.clear();
  driver.move(room, 410, 210);  // over Lower, but Image1 holds the mouse
  EXPECT_EQ(moves.joined(), "move 410,210");
  driver.release(room, 410, 210);
  EXPECT_EQ(Application->Mouse().Captured(), nullptr);
}

TEST_F(InputTest, MoveCoordinatesAreRelativeToTheControlOnEveryMove) {
  moves.clear();
  room->Get("Upper")->OnMouseMove.Set([&](TObject*, TShiftState, int x, int y) {
    moves(std::to_string(x) + "," + std::to_string(y));
  });
  driver.move(room, 460, 260);
  driver.move(room, 461, 260);
  driver.move(room, 461, 260);
  EXPECT_EQ(moves.joined(), "10,10 11,10 11,10");
}

TEST_F(InputTest, RightButtonOpensThePopupMenuAnywhereAndItsItemRuns) {
  for (auto [x, y] : {std::pair{300, 100}, std::pair{470, 270}, std::pair{430, 225}}) {
    log.clear();
    driver.right_click(room, x, y);
    ASSERT_NE(Application->MenuWindow(), nullptr) << x << "," << y;
    EXPECT_EQ(log.joined(), "");  // the right button clicks nothing
    TForm* menu = Application->MenuWindow();
    // The menu opens at the pointer.
    EXPECT_EQ(menu->ScreenLeft(), room->ScreenLeft() + x);
    driver.click(menu, 20, 10);
    EXPECT_EQ(log.joined(), "Beenden1Click");
    EXPECT_EQ(Application->MenuWindow(), nullptr);
  }
}

TEST_F(InputTest, APressOutsideAnOpenMenuClosesItAndClicksNothing) {
  driver.right_click(room, 300, 100);
  ASSERT_NE(Application->MenuWindow(), nullptr);
  driver.click(room, 405, 205);
  EXPECT_EQ(Application->MenuWindow(), nullptr);
  EXPECT_EQ(log.joined(), "");
  driver.right_click(room, 300, 100);
  driver.key(plat::kKeyEscape);
  EXPECT_EQ(Application->MenuWindow(), nullptr);
}

TEST_F(InputTest, TheCursorFollowsTheControlUnderThePointer) {
  plat::CursorShape up;
  up.system = plat::CursorShape::Custom;
  up.width = up.height = 32;
  up.and_mask.assign(32 * 32, 1);
  up.xor_mask.assign(32 * 32, 0);
  Screen->SetCursor(8, up);
  Screen->SetCursor(2, up);

  driver.move(room, 120, 10);  // Top: cursor 8, bound
  EXPECT_EQ(driver.cursor().system, plat::CursorShape::Custom);
  EXPECT_EQ(driver.cursor(), Screen->CursorFor(8));
  driver.move(room, 410, 210);  // Lower: cursor 4, unbound: the arrow
  EXPECT_EQ(driver.cursor().system, plat::CursorShape::Arrow);
  driver.move(room, 300, 100);  // the picture: cursor 0, the window's arrow
  EXPECT_EQ(driver.cursor().system, plat::CursorShape::Arrow);
  driver.move(room, 10, 470);  // the strip: cursor 2
  EXPECT_EQ(driver.cursor(), Screen->CursorFor(2));
}

}  // namespace
