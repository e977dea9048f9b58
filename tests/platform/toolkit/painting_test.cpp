// What windows compose: pictures placed as the rooms need them, canvas
// operations, labels drawing no background, windowed controls on top.
#include <gtest/gtest.h>

#include "platform/toolkit/bmp.h"
#include "platform/core/resources.h"
#include "tests/common/test_forms.h"

using namespace testkit;
using plat::Pixmap;
using plat::rgb;

namespace {

// A picture whose every pixel says where it is: red = x, green = y (mod 256).
Pixmap Coordinates(int w, int h) {
  Pixmap p(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p.at(x, y) = rgb(x & 255, y & 255, 99);
  return p;
}

class PaintingTest : public ToolkitTest {
 protected:
  void SetUp() override {
    plat::override_resource("TEST_ROOM", plat::encode_bmp24(Coordinates(640, 480)));
  }
  void TearDown() override { plat::clear_resource_overrides(); }
};

TEST_F(PaintingTest, ACentredPictureInASmallerRoomLosesFourPixelsAtEachEdge) {
  TTestForm* f = MakeForm("TStart", RoomDefinition("Start", "TStart", 632, 472,
                                                   "  object Image1: TImage\n    Align = alClient\n"
                                                   "    Center = True\n    Picture = 'TEST_ROOM'\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  ASSERT_EQ(img.width, 632);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{631, 471}, std::pair{300, 200}}) {
    EXPECT_EQ(img.at(x, y), rgb((x + 4) & 255, (y + 4) & 255, 99)) << x << "," << y;
  }
}

TEST_F(PaintingTest, AnUncentredPictureIsDrawnFromTheTopLeftAndLosesRightAndBottom) {
  TTestForm* f = MakeForm("TTurm1", RoomDefinition("Turm1", "TTurm1", 632, 472,
                                                   "  object Image1: TImage\n    Align = alClient\n"
                                                   "    Picture = 'TEST_ROOM'\n  end\n"));
  Application->ShowMainForm();
  const Pixmap& img = driver.image(f);
  EXPECT_EQ(img.at(0, 0), rgb(0, 0, 99));
  EXPECT_EQ(img.at(631, 471), rgb(631 & 255, 471 & 255, 99));
}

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
  EXPECT_GE(plat::red(last), (639 - 9) & 255);
  EXPECT_GE(plat::green(last), (479 - 15) & 255);
  // Beside the control the window shows its own colour.
  EXPECT_EQ(img.at(83, 43), ColorToPixel(clBtnFace));
}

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
      if (img.at(x, y) == rgb(x, y, 99)) ++untouched;
    }
  }
  EXPECT_GT(white, 20);
  EXPECT_GT(untouched, total / 3);  // no background of its own
  EXPECT_EQ(img.at(160, 60), rgb(255, 0, 0));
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
  c.CopyRect(plat::Rect{0, 0, 4, 4}, src.Canvas(), plat::Rect{0, 0, 2, 2});
  EXPECT_EQ(dst.at(0, 0), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(1, 1), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(3, 0), rgb(255, 255, 255));
  EXPECT_EQ(dst.at(0, 3), rgb(255, 0, 0));

  Pixmap keyed(2, 2, rgb(1, 1, 1));
  TCanvas k(&keyed, 0, 0, keyed.bounds());
  k.Brush.Color = TColor(0xFF004A);  // the splash window's blue
  k.BrushCopy(plat::Rect{0, 0, 2, 2}, &src, plat::Rect{0, 0, 2, 2}, clWhite);
  EXPECT_EQ(keyed.at(1, 0), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(1, 1), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(0, 0), rgb(0, 0, 0));
  // Black is a key like any other colour.
  k.BrushCopy(plat::Rect{0, 0, 2, 2}, &src, plat::Rect{0, 0, 2, 2}, clBlack);
  EXPECT_EQ(keyed.at(0, 0), rgb(0x4A, 0, 0xFF));
  EXPECT_EQ(keyed.at(1, 0), rgb(255, 255, 255));
}

TEST(CanvasTest, DrawingIsClippedToTheCanvas) {
  Pixmap dst(10, 10, rgb(0, 0, 0));
  TCanvas c(&dst, 2, 2, plat::Rect{2, 2, 6, 6});
  c.Brush.Color = clWhite;
  c.FillRect(plat::Rect{-5, -5, 50, 50});
  int white = 0;
  for (auto p : dst.pixels) white += p == rgb(255, 255, 255);
  EXPECT_EQ(white, 16);
  EXPECT_EQ(dst.at(1, 1), rgb(0, 0, 0));
  EXPECT_EQ(dst.at(6, 6), rgb(0, 0, 0));
}

}  // namespace
