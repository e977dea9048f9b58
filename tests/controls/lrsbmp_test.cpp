// The transparent picture: its size rules, the white square when empty, the
// colour key replaced by the window's colour, and pieces painted over pieces.
#include <gtest/gtest.h>

#include "controls/lrsbmp32.h"
#include "controls/registry.h"
#include "tests/common/control_fixtures.h"

using namespace ctltest;

namespace {

// Paints the picture control in test windows and compares the result, pixel by pixel, with one
// composed by hand. Piece makes a patterned picture, Picture lays it over a resource name, and Lrs
// writes the definition that refers to that name, so the picture has to be in place before Make
// reads the definition. Compose then stacks the expected layers and Differences counts where the
// painted window departs from them. Further tests check sizes, repainting, the design-time frame
// and storage in a definition.
constexpr plat::Pixel kWhite = plat::rgb(255, 255, 255);
constexpr plat::Pixel kBlack = plat::rgb(0, 0, 0);

// A picture with a background of `ground` and a pattern of other colours
// (never `ground`, white or black) on about half of its pixels.
plat::Pixmap Piece(int w, int h, plat::Pixel ground, int seed) {
  plat::Pixmap px(w, h, ground);
  // Colours a pixel when its sum leaves a remainder of 0, 1 or 2 out of 7. With seed 0 the first
  // row has x = 0 coloured (0), x = 1 and 2 left as ground (3 and 6), and x = 3 coloured again (9
  // % 7 = 2). Blue is 77 in each pattern colour, so the pattern cannot match a ground whose blue
  // differs from 77.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((x * 3 + y * 5 + seed) % 7 < 3) px.at(x, y) = plat::rgb(30 + (x * 9 + seed) % 200, 20 + y % 200, 77);
  return px;
}

// The closing "end" is appended directly, so `more` must be empty or finish with a line break.
std::string Lrs(const std::string& name, int l, int t, const std::string& more) {
  return "  object " + name + ": TLrsBmp\n    Left = " + std::to_string(l) + "\n    Top = " + std::to_string(t) +
         "\n" + more + "  end\n";
}

class LrsBmpTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGameControls();
  }
  // Lays `px` over the built-in picture `name` for this test.
  void Picture(const std::string& name, const plat::Pixmap& px) {
    // Each encoded picture has its own heap block, so its bytes stay where they are when files_
    // grows, and they last until the test object is gone.
    files_.push_back(std::make_unique<std::vector<uint8_t>>(plat::encode_bmp24(px)));
    plat::override_resource(name, *files_.back());
  }
  // The window as it must look: its background everywhere, then each rect
  // filled by fn(x, y) in window coordinates, in order.
  struct Layer {
    plat::Rect r;
    std::function<plat::Pixel(int, int)> fn;
  };
  static plat::Pixmap Compose(int w, int h, plat::Pixel ground, const std::vector<Layer>& layers) {
    plat::Pixmap out(w, h, ground);
    // Later layers overwrite earlier ones, so the list must follow the painting order. Rects are
    // cut to the window here, but fn receives window coordinates and has to subtract the control's
    // position itself.
    for (const Layer& l : layers)
      for (int y = std::max(0, l.r.top); y < std::min(h, l.r.bottom); ++y)
        for (int x = std::max(0, l.r.left); x < std::min(w, l.r.right); ++x) out.at(x, y) = l.fn(x, y);
    return out;
  }
  // Counts differing pixels and reports the first few.
  static int Differences(const plat::Pixmap& got, const plat::Pixmap& want, const std::string& what) {
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    // Pictures of different size are not compared, which keeps at() inside both of them. The -1
    // also fails the callers, as they expect 0.
    if (got.width != want.width || got.height != want.height) return -1;
    int n = 0;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x)
        if (got.at(x, y) != want.at(x, y) && ++n <= 3)
          ADD_FAILURE() << what << " at " << x << "," << y << ": " << std::hex << got.at(x, y) << " want "
                        << want.at(x, y);
    return n;
  }
  std::vector<std::unique_ptr<std::vector<uint8_t>>> files_;
};

TEST_F(LrsBmpTest, ANewControlIs32By32OpaqueWithoutKeyAndPaintsAWhiteSquare) {
  TLrsBmp made(nullptr);
  EXPECT_EQ(made.Width(), 32);
  EXPECT_EQ(made.Height(), 32);
  // A negative colour stands for having no key.
  EXPECT_LT(made.TransparentColor(), 0);
  EXPECT_FALSE(made.Stretch());
  EXPECT_TRUE(made.BitMap()->Empty());
  EXPECT_TRUE(made.ControlStyle & csOpaque);
  EXPECT_TRUE(made.ControlStyle & csClickEvents);

  TTestForm* f = Make(Room(Lrs("L", 100, 50, "")));
  // Starts from the background and whitens 32 by 32 pixels from (100, 50), so the loops end before
  // 132 and 82.
  plat::Pixmap want = back_;
  for (int y = 50; y < 82; ++y)
    for (int x = 100; x < 132; ++x) want.at(x, y) = kWhite;
  EXPECT_EQ(Differences(driver.image(f), want, "empty"), 0);
}

TEST_F(LrsBmpTest, WritingAPictureGivesTheControlItsSizeOr32ForAZeroSide) {
  struct Case {
    // Each side is judged on its own: 5 by 0 becomes 5 by 32, and 0 by 7 becomes 32 by 7.
    int w, h, want_w, want_h;
  } cases[] = {{77, 32, 77, 32}, {300, 100, 300, 100}, {1, 1, 1, 1}, {0, 0, 32, 32}, {5, 0, 5, 32}, {0, 7, 32, 7}};
  for (const auto& c : cases) {
    TLrsBmp ctl(nullptr);
    // Sets a size that matches no expected result, so a 32 found below must come from SetBitMap
    // and not from the control's initial size.
    ctl.SetBounds(3, 4, 50, 60);
    TBitmap b;
    b.SetWidth(c.w);
    b.SetHeight(c.h);
    ctl.SetBitMap(&b);
    EXPECT_EQ(ctl.Width(), c.want_w) << c.w << "x" << c.h;
    EXPECT_EQ(ctl.Height(), c.want_h) << c.w << "x" << c.h;
    // The control keeps a copy; the caller's picture is its own.
    EXPECT_NE(ctl.BitMap(), &b);
    // Widens the caller's picture after it was handed over. The control's copy must keep the old
    // width.
    b.SetWidth(c.w + 3);
    EXPECT_EQ(ctl.BitMap()->Width(), c.w);
  }
}

TEST_F(LrsBmpTest, AZeroSizedPictureLeavesAWhite32By32Square) {
  TTestForm* f = Make(Room(Lrs("L", 10, 20, "")));
  TBitmap none;
  // Unlike a control that was given no picture, this one receives a picture without pixels, and
  // must look the same.
  f->Get<TLrsBmp>("L")->SetBitMap(&none);
  plat::Pixmap want = back_;
  for (int y = 20; y < 52; ++y)
    for (int x = 10; x < 42; ++x) want.at(x, y) = kWhite;
  EXPECT_EQ(Differences(driver.image(f), want, "0x0"), 0);
}

TEST_F(LrsBmpTest, WithoutStretchTheControlTakesItsPictureSizeAgainAtItsNextPaint) {
  plat::Pixmap pic = Piece(20, 10, plat::rgb(1, 2, 3), 0);
  Picture("CTL_PIC", pic);
  TTestForm* f = Make(Room(Lrs("L", 200, 100, "    BitMap = 'CTL_PIC'\n")));
  auto* l = f->Get<TLrsBmp>("L");
  EXPECT_EQ(l->BoundsRect(), (plat::Rect{200, 100, 220, 110}));
  // Larger on both sides, smaller on both, and the right width with a wrong height.
  for (auto [w, h] : {std::pair{50, 60}, std::pair{5, 4}, std::pair{20, 3}}) {
    l->SetBounds(200, 100, w, h);
    // The size is corrected during painting, so the bounds are checked only after this call.
    const plat::Pixmap& img = driver.image(f);
    EXPECT_EQ(l->BoundsRect(), (plat::Rect{200, 100, 220, 110})) << w << "x" << h;
    plat::Pixmap want = Compose(640, 480, 0, {{plat::Rect{0, 0, 640, 480}, [&](int x, int y) { return back_.at(x, y); }},
                                              {l->BoundsRect(), [&](int x, int y) { return pic.at(x - 200, y - 100); }}});
    EXPECT_EQ(Differences(img, want, std::to_string(w) + "x" + std::to_string(h)), 0);
  }
}

TEST_F(LrsBmpTest, WithStretchThePictureFillsTheControlWithOrWithoutKey) {
  const plat::Pixel key = plat::rgb(0, 0, 0);
  plat::Pixmap pic = Piece(10, 8, key, 2);
  Picture("CTL_PIC", pic);
  // The low byte of a TColor is red. The definition below gives the same value in decimal,
  // 3364215.
  const TColor window = 0x335577;  // red 0x77, green 0x55, blue 0x33
  const plat::Pixel window_px = plat::rgb(0x77, 0x55, 0x33);
  for (bool keyed : {false, true}) {
    for (auto [sx, sy] : {std::pair{3, 2}, std::pair{1, 5}, std::pair{2, 2}}) {
      std::string def = Room(Lrs("L", 40, 30,
                                 "    Width = " + std::to_string(10 * sx) + "\n    Height = " + std::to_string(8 * sy) +
                                     "\n    BitMap = 'CTL_PIC'\n    Stretch = True\n" +
                                     (keyed ? "    TransparentColor = 0\n" : "")),
                             "  Color = 3364215\n");
      TTestForm* f = Make(def);
      auto* l = f->Get<TLrsBmp>("L");
      // The picture sets the size; the test gives the stretched size after it.
      l->SetBounds(40, 30, 10 * sx, 8 * sy);
      // Makes sure that the decimal colour in the definition and the constant agree before any
      // pixel is judged by it.
      ASSERT_EQ(f->Color(), window);
      plat::Pixmap want =
          Compose(640, 480, 0,
                  {{plat::Rect{0, 0, 640, 480}, [&](int x, int y) { return back_.at(x, y); }},
                   {l->BoundsRect(), [&](int x, int y) {
                      // Whole-number division repeats each source pixel as a block of sx by sy.
                      // With sx = 3, x = 40 to 42 read column 0 and x = 43 reads column 1.
                      plat::Pixel p = pic.at((x - 40) / sx, (y - 30) / sy);
                      // A key pixel shows the window's own colour, not the background picture that
                      // lies beneath the control.
                      return keyed && p == key ? window_px : p;
                    }}});
      EXPECT_EQ(Differences(driver.image(f), want, (keyed ? "keyed " : "plain ") + std::to_string(sx)), 0);
      // Checked after painting, because without Stretch the paint would have put the picture's own
      // size back.
      EXPECT_EQ(l->BoundsRect(), (plat::Rect{40, 30, 40 + 10 * sx, 30 + 8 * sy}));
      delete f;
    }
  }
}

TEST_F(LrsBmpTest, ANegativeColourDrawsThePictureUnchangedAndEveryOtherIsAKey) {
  // Black, white and a system colour's own grey all stand in the picture.
  plat::Pixmap pic = Piece(40, 30, kWhite, 1);
  // Rows 0 and 1 and the pixel at (5, 5) are overwritten, so that the key colours tried below, and
  // the grey that must not act as one, occur in the picture.
  for (int x = 0; x < 40; ++x) pic.at(x, 0) = kBlack;
  for (int x = 0; x < 40; ++x) pic.at(x, 1) = ColorToPixel(clBtnFace);
  pic.at(5, 5) = plat::rgb(17, 0, 254);
  Picture("CTL_PIC", pic);
  // The window colour 16711754 is hexadecimal FF004A: red 74, green 0, blue 255.
  const plat::Pixel window_px = plat::rgb(74, 0, 255);
  // Says for each written value whether it acts as a key and which pixel it then replaces.
  // clBtnFace is a negative system colour, so its grey stays although the picture contains it.
  // 16646161 is hexadecimal FE0011, which reads as red 17, green 0, blue 254.
  struct Case {
    std::string value;
    bool keyed;
    plat::Pixel key;
  } cases[] = {{"-1", false, 0},
               {"-2", false, 0},
               {"clBtnFace", false, 0},
               {"0", true, kBlack},
               {"clWhite", true, kWhite},
               {"16646161", true, plat::rgb(17, 0, 254)}};
  for (const auto& c : cases) {
    TTestForm* f = Make(Room(Lrs("L", 300, 200, "    BitMap = 'CTL_PIC'\n    TransparentColor = " + c.value + "\n"),
                             "  Color = 16711754\n"));
    plat::Pixmap want =
        Compose(640, 480, 0,
                {{plat::Rect{0, 0, 640, 480}, [&](int x, int y) { return back_.at(x, y); }},
                 {plat::Rect{300, 200, 340, 230}, [&](int x, int y) {
                    plat::Pixel p = pic.at(x - 300, y - 200);
                    return c.keyed && p == c.key ? window_px : p;
                  }}});
    EXPECT_EQ(Differences(driver.image(f), want, "TransparentColor = " + c.value), 0);
    delete f;
  }
}

TEST_F(LrsBmpTest, TheSplashLogoShowsTheSplashBlueForItsBackground) {
  const plat::Pixel ground = plat::rgb(17, 0, 254);
  plat::Pixmap logo = Piece(77, 32, ground, 4);
  Picture("CTL_LOGO", logo);
  // Written out instead of using Room, because this window has its own size and no background
  // picture. The expected ground is therefore the plain window colour.
  std::string def = "object Splash: TRoom\n  BorderStyle = bsNone\n  ClientWidth = 669\n  ClientHeight = 496\n"
                    "  Color = 16711754\n" +
                    Lrs("LrsBmp1", 296, 232, "    BitMap = 'CTL_LOGO'\n    TransparentColor = 16646161\n") + "end\n";
  TTestForm* f = Make(def);
  const plat::Pixel blue = plat::rgb(74, 0, 255);
  // The logo is 77 by 32, so it ends at 296 + 77 = 373 and 232 + 32 = 264.
  plat::Pixmap want = Compose(669, 496, blue, {{plat::Rect{296, 232, 373, 264}, [&](int x, int y) {
                                                  plat::Pixel p = logo.at(x - 296, y - 232);
                                                  return p == ground ? blue : p;
                                                }}});
  EXPECT_EQ(Differences(driver.image(f), want, "splash"), 0);
}

TEST_F(LrsBmpTest, OverlappingNotePiecesShowTheWindowColourForTheirWhiteAndTheLaterOneCovers) {
  struct PieceDef {
    const char* name;
    // Neighbours overlap: p4 covers 208 to 317 and p3 covers 144 to 234, so they share 208 to 234.
    // The list is in creation order, so p1 is painted last.
    int left, width;
  } pieces[] = {{"p4", 208, 110}, {"p3", 144, 91}, {"p2", 64, 88}, {"p1", 0, 79}};
  // The whole picture is part of the window but stays hidden throughout, so it must not show in
  // any of the comparisons.
  std::string body =
      Lrs("gesamt", 8, 0, "    BitMap = 'CTL_GESAMT'\n    Visible = False\n");
  std::map<std::string, plat::Pixmap> pics;
  Picture("CTL_GESAMT", Piece(300, 100, plat::rgb(200, 190, 150), 9));
  int seed = 0;
  for (const auto& p : pieces) {
    // A new seed for each piece keeps the patterns different, so a mix-up between pieces shows.
    pics[p.name] = Piece(p.width, 100, kWhite, ++seed);
    Picture(std::string("CTL_") + p.name, pics[p.name]);
    body += Lrs(p.name, p.left, 0,
                std::string("    BitMap = 'CTL_") + p.name + "'\n    TransparentColor = clWhite\n    Visible = False\n");
  }
  std::string def = "object zettel: TRoom\n  BorderStyle = bsToolWindow\n  ClientWidth = 319\n  ClientHeight = 100\n" +
                    body + "end\n";
  TTestForm* f = Make(def);
  const plat::Pixel face = ColorToPixel(clBtnFace);
  // Every subset of found pieces, drawn in creation order over the window's colour.
  for (int found = 0; found < 16; ++found) {
    std::vector<Layer> layers;
    for (int i = 0; i < 4; ++i) {
      bool shown = found & (1 << i);
      f->Get(pieces[i].name)->SetVisible(shown);
      if (!shown) continue;
      const plat::Pixmap* pic = &pics[pieces[i].name];
      int left = pieces[i].left;
      // The lambda copies its captures, since it runs in Compose after this pass's variables are
      // gone. The pointer stays valid because pics is not changed any more.
      layers.push_back({plat::Rect{left, 0, left + pieces[i].width, 100}, [pic, left, face](int x, int y) {
                          plat::Pixel p = pic->at(x - left, y);
                          // White turns into the window's colour even where an earlier piece lies
                          // below, so a later piece hides the earlier one completely inside its
                          // rectangle.
                          return p == kWhite ? face : p;
                        }});
    }
    EXPECT_EQ(Differences(driver.image(f), Compose(319, 100, face, layers), "found " + std::to_string(found)), 0);
  }
}

TEST_F(LrsBmpTest, WritingTheColourOrStretchItAlreadyHasDoesNotRepaint) {
  Picture("CTL_PIC", Piece(20, 20, kWhite, 3));
  TTestForm* f = Make(Room(Lrs("L", 10, 10, "    BitMap = 'CTL_PIC'\n")));
  auto* l = f->Get<TLrsBmp>("L");
  using Write = std::function<void()>;
  // The cases run in this order on one control and build on each other: "same colour again" is the
  // same only because the case before it wrote clWhite.
  struct Case {
    const char* what;
    Write write;
    bool repaints;
  } cases[] = {{"same colour", [&] { l->SetTransparentColor(-1); }, false},
               {"new colour", [&] { l->SetTransparentColor(clWhite); }, true},
               {"same colour again", [&] { l->SetTransparentColor(clWhite); }, false},
               {"same stretch", [&] { l->SetStretch(false); }, false},
               {"new stretch", [&] { l->SetStretch(true); }, true},
               {"same stretch again", [&] { l->SetStretch(true); }, false}};
  for (const auto& c : cases) {
    // Painting clears the Dirty flag left by the previous case.
    driver.image(f);
    ASSERT_FALSE(f->Dirty());
    c.write();
    EXPECT_EQ(f->Dirty(), c.repaints) << c.what;
  }
}

TEST_F(LrsBmpTest, InTheDesignerADashedFrameIsDrawnAroundTheControl) {
  TTestForm* f = Make(Room(Lrs("L", 10, 10, "")));
  auto* l = f->Get<TLrsBmp>("L");
  // Sets the design state directly on the control, which does not repaint by itself here, so
  // Invalidate follows.
  l->ComponentState |= csDesigning;
  l->Invalidate();
  const plat::Pixmap& img = driver.image(f);
  int black = 0;
  // Counts black pixels along the top edge, 32 in total. A count between 1 and 31 means the line
  // has gaps.
  for (int x = 10; x < 42; ++x) black += img.at(x, 10) == kBlack;
  EXPECT_GT(black, 0);
  EXPECT_LT(black, 32);  // dashed, not solid
  EXPECT_EQ(img.at(20, 20), kWhite);
}

TEST_F(LrsBmpTest, RoundTripsThroughAWindowDefinition) {
  LogClick("LClick");
  plat::Pixmap pic = Piece(7, 5, kWhite, 6);
  TTestForm* f = Make(Room(Lrs("L", 64, 0, "    Tag = 2\n    Cursor = 7\n    TransparentColor = clWhite\n"
                                           "    Stretch = True\n    Visible = False\n    OnClick = LClick\n") +
                           Lrs("Empty", 1, 2, "")));
  TBitmap b;
  b.Image() = pic;
  // The picture arrives after loading and gives the control its size, so the text below must hold
  // 7 by 5 although the definition named no size.
  f->Get<TLrsBmp>("L")->SetBitMap(&b);
  std::string text = TWriter::WriteRootComponent(f);
  size_t at = text.find("object L: TLrsBmp");
  ASSERT_NE(at, std::string::npos) << text;
  // Positions in the text, collected in the expected order of storage. OnClick is expected before
  // Visible, unlike in the definition above.
  std::vector<size_t> order;
  for (const char* p : {"Tag = 2", "Left = 64", "Top = 0", "Width = 7", "Height = 5", "Cursor = 7", "BitMap = ",
                        "TransparentColor = clWhite", "Stretch = True", "OnClick = LClick", "Visible = False"}) {
    order.push_back(text.find(p, at));
    EXPECT_NE(order.back(), std::string::npos) << p << "\n" << text;
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
  size_t empty = text.find("object Empty: TLrsBmp");
  ASSERT_NE(empty, std::string::npos);
  // Limits the search to this object's block, since the other control does store these properties.
  std::string empty_block = text.substr(empty, text.find("end", empty) - empty);
  for (const char* p : {"Width", "Height", "TransparentColor", "Stretch", "Visible", "BitMap"})
    EXPECT_EQ(empty_block.find(p), std::string::npos) << p << " stored at its default:\n" << empty_block;

  TTestForm* again = Make(text);
  EXPECT_EQ(TWriter::WriteRootComponent(again), text);
  auto* l = again->Get<TLrsBmp>("L");
  ASSERT_NE(l, nullptr);
  // The pixels travel through the text itself, as this picture was not laid over a resource name.
  EXPECT_TRUE(l->BitMap()->Image().pixels == pic.pixels);
  EXPECT_EQ(l->TransparentColor(), clWhite);
  EXPECT_TRUE(l->Stretch());
  EXPECT_FALSE(l->Visible());
  // The control was stored hidden, so it is shown before the click. The point (66, 2) lies inside
  // its 7 by 5 area starting at (64, 0).
  l->Show();
  driver.click(again, 66, 2);
  EXPECT_EQ(log.joined(), "LClick");
}

}  // namespace
