// What windows compose: pictures placed as the rooms need them, canvas
// operations, labels drawing no background, windowed controls on top.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/resources.h"
#include "platform/toolkit/bmp.h"
#include "tests/platform/toolkit/room_pictures.h"

using namespace testkit;
using plat::Pixmap;
using plat::Rect;
using plat::rgb;

namespace {

// Builds forms from definition text, shows them on the headless driver and compares the composed
// pixels with values worked out from the coordinates. The inherited SetUp registers TEST_ROOM,
// whose pixel at (x, y) is rgb(x & 255, y & 255, 99), so a shifted, scaled or covered picture
// gives itself away by its colours. The later window tests also count presents and check which
// rectangles were sent. The canvas tests need neither form nor driver and draw straight into a
// Pixmap.
class PaintingTest : public RoomPicturesTest {};

// The picture is 640 x 480 and the room 632 x 472, so centring starts at (632 - 640) / 2 = -4 both
// ways. Window pixel (0, 0) therefore shows picture pixel (4, 4).
TEST_F(PaintingTest, ACentredPictureInASmallerRoomLosesFourPixelsAtEachEdge) {
  TTestForm* f = MakeForm("TStart", RoomDefinition("Start", "TStart", 632, 472,
                                                   "  object Image1: TImage\n    Align = alClient\n"
                                                   "    Center = True\n    Picture = 'TEST_ROOM'\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  ASSERT_EQ(img.width, 632);
  // Opposite corners and an inner point must all show the same shift of four, which a scaled
  // picture could not do. At (631, 471) the picture pixel is (635, 475), giving red 123 and green
  // 219 after the mask.
  for (auto [x, y] : {std::pair{0, 0}, std::pair{631, 471}, std::pair{300, 200}}) {
    EXPECT_EQ(img.at(x, y), rgb((x + 4) & 255, (y + 4) & 255, 99)) << x << "," << y;
  }
}

// Without Center the offset is zero, so window and picture coordinates agree up to the last pixel,
// and the picture's last eight columns and rows fall outside the room.
TEST_F(PaintingTest, AnUncentredPictureIsDrawnFromTheTopLeftAndLosesRightAndBottom) {
  TTestForm* f = MakeForm("TTurm1", RoomDefinition("Turm1", "TTurm1", 632, 472,
                                                   "  object Image1: TImage\n    Align = alClient\n"
                                                   "    Picture = 'TEST_ROOM'\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  EXPECT_EQ(img.at(0, 0), rgb(0, 0, 99));
  EXPECT_EQ(img.at(631, 471), rgb(631 & 255, 471 & 255, 99));
}

// Image2 has a cursor but no Picture. It reaches one pixel past the room's right and bottom edges,
// so this also covers a control that overhangs its window.
TEST_F(PaintingTest, ClickAreasWithoutPicturesLeaveThePictureUnchanged) {
  TTestForm* f = MakeForm("TRoom", RoomDefinition("Room", "TRoom", 640, 480,
                                                  "  object Image1: TImage\n    Align = alClient\n"
                                                  "    Picture = 'TEST_ROOM'\n  end\n"
                                                  "  object Image2: TImage\n    Left = 0\n    Top = 440\n"
                                                  "    Width = 641\n    Height = 41\n    Cursor = 2\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  EXPECT_EQ(img.pixels, Coordinates(640, 480).pixels);
}

// 640 columns go into 73 and 480 rows into 33, so one control pixel stands for about 8.8 columns
// and 14.5 rows. That is why the last pixel is checked against a range and not one exact colour.
TEST_F(PaintingTest, StretchedPicturesFillTheirControl) {
  TTestForm* f = MakeForm("TRoom", RoomDefinition("Room", "TRoom", 200, 100,
                                                  "  object zet: TImage\n    Left = 10\n    Top = 10\n"
                                                  "    Width = 73\n    Height = 33\n    Stretch = True\n"
                                                  "    Picture = 'TEST_ROOM'\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  // The 640 x 480 picture's corners land on the control's corners.
  EXPECT_EQ(img.at(10, 10), rgb(0, 0, 99));
  // The last pixel shows the picture's last few columns and rows.
  plat::Pixel last = img.at(82, 42);
  // Columns 630 to 639 give red 118 to 127 and rows 464 to 479 give green 208 to 223. Neither
  // range wraps at 256, so a lower bound works after the mask.
  EXPECT_GE(plat::red(last), (639 - 9) & 255);
  EXPECT_GE(plat::green(last), (479 - 15) & 255);
  // Beside the control the window shows its own colour.
  EXPECT_EQ(img.at(83, 43), ColorToPixel(clBtnFace));
}

// The label's definition gives no width or height, so its rectangle comes from the text. Within it
// the test counts pure white ink and pixels still showing the room; blended glyph edges count as
// neither.
TEST_F(PaintingTest, LabelsDrawTextOnlyWhenTransparentAndPanelsLieAboveThePicture) {
  TTestForm* f = MakeForm("TSplash", RoomDefinition("Splash", "TSplash", 200, 100,
                                                    "  object Image1: TImage\n    Align = alClient\n"
                                                    "    Picture = 'TEST_ROOM'\n  end\n"
                                                    "  object Panel1: TPanel\n    Left = 150\n    Top = 50\n"
                                                    "    Width = 40\n    Height = 40\n    BevelOuter = bvNone\n"
                                                    "    Color = clRed\n  end\n"
                                                    "  object L: TLabel\n    Left = 10\n    Top = 10\n"
                                                    "    Caption = 'WWW'\n    Transparent = True\n"
                                                    "    Font.Color = clWhite\n    Font.Height = -20\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  auto* label = f->Get<TLabel>("L");
  ASSERT_GT(label->Width(), 20);  // auto size from the text
  int white = 0, untouched = 0, total = 0;
  for (int y = label->Top(); y < label->Top() + label->Height(); ++y) {
    for (int x = label->Left(); x < label->Left() + label->Width(); ++x) {
      ++total;
      if (img.at(x, y) == rgb(255, 255, 255)) ++white;
      // No mask is needed here, as x and y stay below 256 in a 200 x 100 room.
      if (img.at(x, y) == rgb(x, y, 99)) ++untouched;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(untouched, total / 3);  // no background of its own
  EXPECT_EQ(img.at(160, 60), rgb(255, 0, 0));
}

// Nothing is painted beneath a panel that covers it, and what a panel leaves
// uncovered shows the room, also in a window image painted again.
TEST_F(PaintingTest, PanelsHideWhatTheyCoverAndNothingElse) {
  // Takes a position and a size, unlike Rect, which holds edges. The extra text goes in before the
  // closing "end", so it can hold another property or a whole nested panel.
  auto panel = [](const std::string& name, int l, int t, int w, int h, const std::string& color,
                  const std::string& extra = "") {
    return "  object " + name + ": TPanel\n    Left = " + std::to_string(l) + "\n    Top = " + std::to_string(t) +
           "\n    Width = " + std::to_string(w) + "\n    Height = " + std::to_string(h) +
           "\n    BevelOuter = bvNone\n    Color = " + color + "\n" + extra + "  end\n";
  };
  struct Case {
    const char* what;
    std::string panels;
    // Right and bottom edges are exclusive, and {} means the colour is seen nowhere.
    Rect red, blue;  // what each colour covers; the room elsewhere
  };
  // The expected rectangles are cut to the 200 x 100 room: a panel of 80 x 80 at (150, 50) shows
  // only up to (200, 100). The last two cases swap the order of the same panels, because the one
  // defined later lies on top.
  const Case cases[] = {
      {"over the whole room", panel("P", 0, 0, 201, 101, "clRed"), {0, 0, 200, 100}, {}},
      {"over a corner", panel("P", 150, 50, 80, 80, "clRed"), {150, 50, 200, 100}, {}},
      {"hidden", panel("P", 0, 0, 201, 101, "clRed", "    Visible = False\n"), {}, {}},
      {"with a smaller panel inside",
       panel("P", 0, 0, 200, 100, "clRed", panel("Q", 10, 20, 30, 40, "clBlue")), {0, 0, 200, 100}, {10, 20, 40, 60}},
      {"a smaller one above the whole", panel("P", 0, 0, 200, 100, "clRed") + panel("Q", 5, 5, 10, 10, "clBlue"),
       {0, 0, 200, 100}, {5, 5, 15, 15}},
      {"a whole one above the smaller", panel("Q", 5, 5, 10, 10, "clBlue") + panel("P", 0, 0, 200, 100, "clRed"),
       {0, 0, 200, 100}, {}},
  };
  // The start form is the only one when ShowMainForm runs, so each case's room can be shown and
  // hidden on its own.
  MakeForm("TStart", RoomDefinition("Start", "TStart"));
  Application->ShowMainForm();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rooms of earlier cases are hidden but not freed in this loop, so each gets a name and class
    // of its own.
    const std::string name = "Room" + std::to_string(n++);
    TTestForm* f = MakeForm("T" + name, RoomDefinition(name, "T" + name, 200, 100,
                                                       "  object Image1: TImage\n    Align = alClient\n"
                                                       "    Picture = 'TEST_ROOM'\n  end\n" + c.panels));
    f->Show();
    driver.process();
    // Counts wrong pixels and reports once, instead of up to 20000 failures. Blue is tested before
    // red because, wherever both are expected, the blue rectangle lies inside the red one.
    auto expect_room = [&](const Pixmap& img, bool with_panels) {
      int wrong = 0;
      for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
          plat::Pixel want = rgb(x, y, 99);
          if (with_panels && c.blue.contains(x, y)) {
            want = ColorToPixel(clBlue);
          } else if (with_panels && c.red.contains(x, y)) {
            want = ColorToPixel(clRed);
          }
          if (img.at(x, y) != want) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << (with_panels ? "with its panels" : "without them");
    };
    expect_room(driver.image(f), true);
    // Painted again into the same image once the panels are gone.
    for (const char* name : {"P", "Q"})
      if (auto* p = f->FindComponent(name)) static_cast<TPanel*>(p)->SetVisible(false);
    expect_room(driver.image(f), false);
    f->Hide();
  }
}

// A change to a shown window sends only what changed: the control, and for a
// move or a hide also where it stood. The window then shows what a full
// paint would, though the screen kept everything else from before.
TEST_F(PaintingTest, AChangeSendsOnlyTheChangedRectanglesAndTheScreenMatchesAFullPaint) {
  struct Case {
    const char* what;
    std::function<void(TForm*)> change;
    // Compared as a whole vector, so the number and order of the rectangles matter as well as
    // their edges.
    std::vector<Rect> changed;
  };
  auto panel = [](TForm* f, const char* name) { return static_cast<TPanel*>(f->FindComponent(name)); };
  // P covers {100, 50, 140, 80} at first. Moved by ten pixels, its old and new places overlap and
  // are sent as one enclosing rectangle, {100, 50, 150, 90}; moved far away, they stay two, the
  // old place first.
  const Case cases[] = {
      {"a colour", [&](TForm* f) { panel(f, "P")->SetColor(clBlue); }, {{100, 50, 140, 80}}},
      {"hidden", [&](TForm* f) { panel(f, "P")->SetVisible(false); }, {{100, 50, 140, 80}}},
      {"moved away", [&](TForm* f) { panel(f, "P")->SetBounds(300, 200, 40, 30); },
       {{100, 50, 140, 80}, {300, 200, 340, 230}}},
      {"moved a little", [&](TForm* f) { panel(f, "P")->SetBounds(110, 60, 40, 30); }, {{100, 50, 150, 90}}},
      {"two far apart", [&](TForm* f) {
         panel(f, "P")->SetColor(clBlue);
         panel(f, "Q")->SetColor(clBlue);
       }, {{100, 50, 140, 80}, {500, 400, 520, 410}}},
      {"the window itself", [](TForm* f) { f->SetColor(clGreen); }, {{0, 0, 640, 480}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    plat::HeadlessDriver fresh;
    // Set before the first showing, so that the kept screen starts with the full picture and later
    // partial sends land on top of it.
    fresh.backend().keep_presented = true;
    TTestForm* room = MakeForm("TRoom", RoomDefinition("Room", "TRoom", 640, 480,
                                                       "  object Image1: TImage\n    Align = alClient\n"
                                                       "    Picture = 'TEST_ROOM'\n  end\n"
                                                       "  object P: TPanel\n    Left = 100\n    Top = 50\n"
                                                       "    Width = 40\n    Height = 30\n    BevelOuter = bvNone\n"
                                                       "    Color = clRed\n  end\n"
                                                       "  object Q: TPanel\n    Left = 500\n    Top = 400\n"
                                                       "    Width = 20\n    Height = 10\n    BevelOuter = bvNone\n"
                                                       "    Color = clRed\n  end\n"));
    Application->ShowMainForm();
    fresh.process();
    // A reference to the backend's own record, so the checks after the change read its new values.
    const auto& w = fresh.backend().windows.at(room->WindowId());
    EXPECT_EQ(w.changed, std::vector<Rect>{room->ClientRect()});  // a first showing sends all
    const int before = w.presents;
    c.change(room);
    fresh.process();
    // One present even where two panels changed: both rectangles go out together.
    EXPECT_EQ(w.presents, before + 1);
    EXPECT_EQ(w.changed, c.changed);
    // No process() follows, so w.presented still holds the screen built up from partial sends,
    // while Image() gives the picture after the whole window was invalidated.
    room->InvalidateWindow();
    EXPECT_EQ(w.presented.pixels, room->Image().pixels);
  }
}

// The window system lost a window's pixels: its picture is shown again as it
// was, without painting it anew.
TEST_F(PaintingTest, AnExposedWindowShowsItsPictureAgainUnpainted) {
  TTestForm* room = MakeRooms(1)[0];
  Application->ShowMainForm();
  driver.process();
  // Switched on only after the first showing, so the pixels compared at the end must come from the
  // present that the expose event caused.
  driver.backend().keep_presented = true;
  // Taken after process() has dealt with the first showing, so the one extra present belongs to
  // the expose event.
  const int before = driver.backend().windows.at(room->WindowId()).presents;
  plat::InputEvent expose;
  expose.type = plat::InputType::Expose;
  expose.window = room->WindowId();
  driver.backend().queue.push_back(expose);
  driver.process();
  const auto& w = driver.backend().windows.at(room->WindowId());
  EXPECT_EQ(w.presents, before + 1);
  EXPECT_FALSE(room->Dirty());
  EXPECT_EQ(w.presented.pixels, Coordinates(640, 480).pixels);
}

TEST(CanvasTest, CopyRectScalesAndBrushCopyReplacesTheKeyColour) {
  TBitmap src;
  src.SetWidth(2);
  src.SetHeight(2);
  src.Canvas().SetPixel(0, 0, clBlack);
  src.Canvas().SetPixel(1, 0, clWhite);
  src.Canvas().SetPixel(0, 1, clRed);
  src.Canvas().SetPixel(1, 1, clWhite);
  Pixmap dst(4, 4, rgb(1, 1, 1));
  TCanvas c(&dst, 0, 0, dst.bounds());
  // Doubling the size turns each source pixel into a 2 x 2 block: (1, 1) still shows the black of
  // (0, 0), (3, 0) the white of (1, 0) and (0, 3) the red of (0, 1).
  c.CopyRect(plat::Rect{0, 0, 4, 4}, src.Canvas(), plat::Rect{0, 0, 2, 2});
  EXPECT_EQ(dst.at(0, 0), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(1, 1), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(3, 0), rgb(255, 255, 255));
  EXPECT_EQ(dst.at(0, 3), rgb(255, 0, 0));

  Pixmap keyed(2, 2, rgb(1, 1, 1));
  TCanvas k(&keyed, 0, 0, keyed.bounds());
  // TColor keeps red in the lowest byte, so 0xFF004A is red 0x4A, green 0, blue 0xFF, the reverse
  // of the order in rgb().
  k.Brush.Color = TColor(0xFF004A);  // the splash window's blue
  // Source pixels equal to the key, here the white right column, take the brush colour; the others
  // are copied as they are.
  k.BrushCopy(plat::Rect{0, 0, 2, 2}, &src, plat::Rect{0, 0, 2, 2}, clWhite);
  EXPECT_EQ(keyed.at(1, 0), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(1, 1), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(0, 0), rgb(0, 0, 0));
  // Black is a key like any other colour.
  k.BrushCopy(plat::Rect{0, 0, 2, 2}, &src, plat::Rect{0, 0, 2, 2}, clBlack);
  // The second call overwrites the first result from the unchanged source, so the black pixel now
  // takes the brush colour and white is copied again.
  EXPECT_EQ(keyed.at(0, 0), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(1, 0), rgb(255, 255, 255));
}

TEST(CanvasTest, DrawingIsClippedToTheCanvas) {
  Pixmap dst(10, 10, rgb(0, 0, 0));
  // The origin shifts what is drawn, while the clip is in pixmap coordinates: the fill lands on -3
  // to 52 and is cut to 2 to 6.
  TCanvas c(&dst, 2, 2, plat::Rect{2, 2, 6, 6});
  c.Brush.Color = clWhite;
  c.FillRect(plat::Rect{-5, -5, 50, 50});
  int white = 0;
  for (auto p : dst.pixels) white += p == rgb(255, 255, 255);
  // Four columns by four rows, 2 to 5 each way; (1, 1) and (6, 6) lie just outside because the far
  // edge is exclusive.
  EXPECT_EQ(white, 16);
  EXPECT_EQ(dst.at(1, 1), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(6, 6), rgb(0, 0, 0));
}

}  // namespace
