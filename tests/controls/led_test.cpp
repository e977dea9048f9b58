// The LED: sixteen colour and state combinations, each drawing its own image
// at (1, 1), loaded on every paint, with the rest of the control unpainted.
#include <gtest/gtest.h>

#include "tests/common/led_tables.h"

#include <algorithm>

#include "controls/HotSpot.h"
#include "controls/Led.h"
#include "controls/registry.h"
#include "tests/common/control_fixtures.h"

using namespace ctltest;

namespace {

// Builds windows from definition text, paints them and compares the pixels with a computed
// expectation. Led() writes the text of one control, Room and Make turn it into a form, and
// driver.image supplies the painted window that ExpectLamp or a test's own loop checks against the
// background picture. The expected lamp comes either from the built-in images through BuiltinPixel
// or from numbered patterns that UseTestImages lays over the same resource names. The row number
// in kTable links name and pattern, so tests that write a row number into TestIndex depend on the
// order of the rows.
struct Combination {
  const char* farbe;
  const char* ein_aus;
  const char* image;
};
// The selection table: colour, state and the image each draws.
const Combination kTable[] = {
    {"Rot", "Ein", "LED_ROT"},           {"Rot", "Aus", "LED_ROT_DUNKEL"},
    {"Blau", "Ein", "LED_BLAU"},         {"Blau", "Aus", "LED_BLAU_DUNKEL"},
    {"Gruen", "Ein", "LED_GRUEN"},       {"Gruen", "Aus", "LED_GRUEN_DUNKEL"},
    {"Gelb", "Ein", "LED_GELB"},         {"Gelb", "Aus", "LED_GELB_DUNKEL"},
    {"Mangenta", "Ein", "LED_MAGENTA"},  {"Mangenta", "Aus", "LED_MAGENTA_DUNKEL"},
    {"Grau", "Ein", "LED_GRAU"},         {"Grau", "Aus", "LED_SCHWARZ"},
    {"Cyan", "Ein", "LED_CYAN"},         {"Cyan", "Aus", "LED_CYAN_DUNKEL"},
    {"Weiss", "Ein", "LED_WEISS"},       {"Weiss", "Aus", "LED_GRAU_DUNKEL"},
};

// The built-in lamp, as the tables print it.
using led_tables::kPattern;
plat::Pixel BuiltinPixel(const std::string& image, int x, int y) { return led_tables::Pixel(image, x, y); }

// A test image of its own for the image numbered k: no two alike, and no
// pixel like its neighbour.
int TestIndex(int k, int x, int y) { return (k + x + 2 * y) % 16; }

// The text in `more` goes between Top and LEDFarbe and is not followed by a separator, so it must
// be empty or end with a line break.
std::string Led(const std::string& name, int l, int t, const std::string& farbe, const std::string& ein_aus,
                const std::string& more = "") {
  return "  object " + name + ": TLED\n    Left = " + std::to_string(l) + "\n    Top = " + std::to_string(t) + "\n" +
         more + "    LEDFarbe = " + farbe + "\n    LEDEinAus = " + ein_aus + "\n  end\n";
}

class LedTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGameControls();
  }
  // Encodes sixteen patterns into images_ and lays number k over the image name in row k. The
  // bytes stay in a member, so they last as long as the test object does. A control that picks the
  // wrong row then shows a pattern that differs from the expected one in its pixels.
  void UseTestImages() {
    images_.clear();
    for (int k = 0; k < 16; ++k) images_.push_back(Bmp4(15, 15, [k](int x, int y) { return TestIndex(k, x, y); }));
    for (int k = 0; k < 16; ++k) plat::override_resource(kTable[k].image, images_[size_t(k)]);
  }
  // Checks the window: `lamp(x, y)` inside the 15 × 15 image at (left+1, top+1),
  // the picture beneath everywhere else.
  template <class F>
  void ExpectLamp(TTestForm* f, int left, int top, F lamp, const std::string& what) {
    const plat::Pixmap& img = driver.image(f);
    int wrong = 0;
    for (int y = 0; y < img.height; ++y) {
      for (int x = 0; x < img.width; ++x) {
        // Turns window coordinates into image coordinates. With left = 100, x = 101 gives lx = 0
        // and x = 115 gives 14, while x = 100 and x = 116 fall outside the image.
        int lx = x - left - 1, ly = y - top - 1;
        bool in = lx >= 0 && lx < 15 && ly >= 0 && ly < 15;
        // The control's own border counts as outside, so it must show the background too. This
        // holds as long as no other visible control stands in the window.
        plat::Pixel want = in ? lamp(lx, ly) : back_.at(x, y);
        // The counter rises on a mismatch alone, and the first three are reported, so a wholly
        // wrong image does not flood the output.
        if (img.at(x, y) != want && ++wrong <= 3) ADD_FAILURE() << what << " at " << x << "," << y;
      }
    }
  }
  std::vector<std::vector<uint8_t>> images_;
};

TEST_F(LedTest, ANewLedIsRedAndLitAt17By17) {
  TLED led(nullptr);
  EXPECT_EQ(led.LEDFarbe(), Rot);
  EXPECT_EQ(led.LEDEinAus(), Ein);
  // 17 is the 15 pixel image plus one unpainted pixel on either side.
  EXPECT_EQ(led.Width(), 17);
  EXPECT_EQ(led.Height(), 17);
}

TEST_F(LedTest, EachOfTheSixteenCombinationsDrawsItsOwnImageAndLeavesTheRingUnpainted) {
  UseTestImages();
  std::string body;
  // A step of 30 leaves 13 pixels between controls 17 wide. The last one starts at 20 + 30 * 15 =
  // 470 and ends before 487, inside the 640 pixel window.
  for (int k = 0; k < 16; ++k) body += Led("L" + std::to_string(k), 20 + 30 * k, 40, kTable[k].farbe, kTable[k].ein_aus);
  TTestForm* f = Make(Room(body));
  const plat::Pixmap& img = driver.image(f);
  for (int k = 0; k < 16; ++k) {
    int left = 20 + 30 * k, top = 40;
    int wrong = 0;
    // The checked square reaches two pixels beyond the control on each side, so paint that spills
    // over is noticed. It ends at left + 18, well before the next control at left + 30.
    for (int y = top - 2; y < top + 19; ++y) {
      for (int x = left - 2; x < left + 19; ++x) {
        int lx = x - left - 1, ly = y - top - 1;
        bool in = lx >= 0 && lx < 15 && ly >= 0 && ly < 15;
        // TestIndex gives a palette index and kVga turns it into the colour to expect. For k = 4
        // at (2, 3) the index is 4 + 2 + 6 = 12.
        plat::Pixel want = in ? kVga[TestIndex(k, lx, ly)] : back_.at(x, y);
        if (img.at(x, y) != want) ++wrong;
      }
    }
    EXPECT_EQ(wrong, 0) << kTable[k].farbe << "/" << kTable[k].ein_aus << " should show " << kTable[k].image;
  }
}

TEST_F(LedTest, TheBuiltInImagesShowTheLampInTheirColours) {
  for (const auto& c : kTable) {
    // Checked first, so a missing image is named here instead of appearing as a series of wrong
    // pixels.
    ASSERT_FALSE(plat::find_resource(c.image).empty()) << c.image << " is not built in";
    TTestForm* f = Make(Room(Led("LED", 100, 50, c.farbe, c.ein_aus)));
    std::string image = c.image;
    ExpectLamp(f, 100, 50, [&](int x, int y) { return BuiltinPixel(image, x, y); }, image);
    delete f;
  }
}

TEST_F(LedTest, SwitchingRedOnAndOffChangesOnlyTheFill) {
  TTestForm* f = Make(Room(Led("LED", 200, 100, "Rot", "Aus")));
  auto* led = f->Get<TLED>("LED");
  // Taken as a copy, because driver.image hands out a reference and the window is painted again
  // below.
  plat::Pixmap off = driver.image(f);
  led->SetLEDEinAus(Ein);
  plat::Pixmap on = driver.image(f);
  int fill = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The image starts one pixel inside the control at (200, 100), hence 201 and 101.
      int lx = x - 201, ly = y - 101;
      bool is_fill = lx >= 0 && lx < 15 && ly >= 0 && ly < 15 && kPattern[ly][lx] == 'F';
      if (is_fill) {
        ++fill;
        EXPECT_EQ(off.at(x, y), plat::rgb(128, 0, 0));
        EXPECT_EQ(on.at(x, y), plat::rgb(255, 0, 0));
      } else if (on.at(x, y) != off.at(x, y)) {
        ADD_FAILURE() << "not a fill pixel, yet changed: " << x << "," << y;
      }
    }
  }
  // Counts the F cells in the pattern itself, fifteen to a row, to confirm that the window loop
  // met as many.
  int pattern_fill = 0;
  for (const char* row : kPattern) pattern_fill += int(std::count(row, row + 15, 'F'));
  EXPECT_EQ(fill, pattern_fill);
}

TEST_F(LedTest, ALargerControlKeepsTheImageAt1And1AndLeavesTheRestUnpainted) {
  UseTestImages();
  TTestForm* f = Make(Room(Led("LED", 300, 200, "Gruen", "Ein", "    Width = 40\n    height = 33\n")));
  auto* led = f->Get<TLED>("LED");
  // The rectangle is left, top, right, bottom: 300 + 40 = 340 and 200 + 33 = 233.
  EXPECT_EQ(led->BoundsRect(), (plat::Rect{300, 200, 340, 233}));
  // Row 4 of kTable is Gruen/Ein, after two rows each for Rot and Blau.
  ExpectLamp(f, 300, 200, [](int x, int y) { return kVga[TestIndex(4, x, y)]; }, "Gruen/Ein");
}

TEST_F(LedTest, WritingTheSameValueRepaintsAndReloadsTheImage) {
  UseTestImages();
  TTestForm* f = Make(Room(Led("LED", 10, 10, "Rot", "Aus")));
  auto* led = f->Get<TLED>("LED");
  // Row 1 is Rot/Aus. This call also paints the window, which leaves it clean for the Dirty check
  // in the loop.
  ExpectLamp(f, 10, 10, [](int x, int y) { return kVga[TestIndex(1, x, y)]; }, "before");
  // A new image under the same name shows only if the LED paints and loads again.
  auto other = Bmp4(15, 15, [](int x, int y) { return TestIndex(9, x, y); });
  plat::override_resource("LED_ROT_DUNKEL", other);
  using Setter = std::function<void()>;
  // Both setters write the value the LED already holds. In the second pass the replaced image is
  // already on show, so there the Dirty flag is what proves the repaint.
  for (const Setter& write : {Setter([&] { led->SetLEDEinAus(Aus); }), Setter([&] { led->SetLEDFarbe(Rot); })}) {
    ASSERT_FALSE(f->Dirty());
    write();
    EXPECT_TRUE(f->Dirty());
    ExpectLamp(f, 10, 10, [](int x, int y) { return kVga[TestIndex(9, x, y)]; }, "after");
  }
}

TEST_F(LedTest, AnImageThatCannotBeLoadedDrawsNothing) {
  TTestForm* f = Make(Room(Led("LED", 50, 60, "Blau", "Ein", "    Width = 20\n")));
  // Two kinds of unusable data: no bytes at all, and the first 20 bytes of the background file.
  for (std::span<const uint8_t> broken : {std::span<const uint8_t>(), std::span<const uint8_t>(back_bytes_.data(), 20)}) {
    plat::override_resource("LED_BLAU", broken);
    // Ein is already set. The write serves to repaint, so that the LED loads the broken image just
    // put in place.
    f->Get<TLED>("LED")->SetLEDEinAus(Ein);
    const plat::Pixmap& img = driver.image(f);
    // The whole window must equal the background, the control's own area included.
    EXPECT_TRUE(img.pixels == back_.pixels);
  }
  EXPECT_TRUE(Application->Reports.empty());
}

TEST_F(LedTest, RoundTripsThroughAWindowDefinition) {
  handlers["LEDClick"] = testkit::Notify([](TObject*) {});
  TTestForm* f = Make(Room(Led("LED", 240, 376, "Rot", "Aus") + Led("Big", 10, 20, "Mangenta", "Ein",
                                                                   "    Width = 30\n    Height = 22\n    Cursor = 7\n"
                                                                   "    Tag = 4\n")));
  std::string text = TWriter::WriteRootComponent(f);
  size_t at = text.find("object LED: TLED");
  ASSERT_NE(at, std::string::npos) << text;
  // Cuts the block at the first "end" after the object's start, so the checks below cannot match
  // text from Big.
  size_t end = text.find("end", at);
  std::string led = text.substr(at, end - at);
  // The colour and state are stored even at their first values; the size of 17 is not.
  EXPECT_NE(led.find("LEDFarbe = Rot"), std::string::npos) << led;
  EXPECT_NE(led.find("LEDEinAus = Aus"), std::string::npos) << led;
  EXPECT_EQ(led.find("Width"), std::string::npos) << led;
  // Leaves out the first letter to catch both "Height" and "height".
  EXPECT_EQ(led.find("eight"), std::string::npos) << led;
  at = text.find("object Big: TLED");
  ASSERT_NE(at, std::string::npos);
  // Collects the position of each property. A sorted list means the writer stored them in the
  // order given here.
  std::vector<size_t> order;
  for (const char* p : {"Tag = 4", "Left = 10", "Top = 20", "Width = 30", "height = 22", "Cursor = 7",
                        "LEDFarbe = Mangenta", "LEDEinAus = Ein"}) {
    order.push_back(text.find(p, at));
    EXPECT_NE(order.back(), std::string::npos) << p << "\n" << text;
  }
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
  // The definition above says "Height", but the writer spells it "height" for this control.
  EXPECT_EQ(text.find("Height", at), std::string::npos) << text;

  TTestForm* again = Make(text);
  // Reading the text and writing it again must give the same text, which covers properties not
  // checked one by one below.
  EXPECT_EQ(TWriter::WriteRootComponent(again), text);
  auto* big = again->Get<TLED>("Big");
  ASSERT_NE(big, nullptr);
  EXPECT_EQ(big->BoundsRect(), (plat::Rect{10, 20, 40, 42}));
  EXPECT_EQ(big->LEDFarbe(), Mangenta);
  EXPECT_EQ(big->LEDEinAus(), Ein);
  EXPECT_EQ(again->Get<TLED>("LED")->LEDEinAus(), Aus);
  // The size was not stored, so it comes from the default: 240 + 17 = 257 and 376 + 17 = 393.
  EXPECT_EQ(again->Get<TLED>("LED")->BoundsRect(), (plat::Rect{240, 376, 257, 393}));
}

TEST_F(LedTest, AHotspotLaidExactlyOverTheLedTakesItsClicksAndLeavesItVisible) {
  RegisterGameControls();
  int clicks = 0;
  handlers["ledHOTClick"] = testkit::Notify([&](TObject*) { ++clicks; });
  TTestForm* f = Make(Room(Led("LED", 240, 376, "Rot", "Aus") +
                           "  object ledHOT: THotspot\n    Left = 240\n    Top = 376\n    Width = 17\n"
                           "    Height = 17\n    Cursor = 7\n    OnClick = ledHOTClick\n  end\n"));
  // The first corner, the middle and the last pixel inside: 240 + 17 - 1 = 256 and 376 + 17 - 1 =
  // 392.
  for (auto [x, y] : {std::pair{240, 376}, std::pair{248, 384}, std::pair{256, 392}}) driver.click(f, x, y);
  EXPECT_EQ(clicks, 3);
  // One pixel past the far corner misses the hotspot, so the count stays at 3 and the click
  // reaches the background picture, which logs Image1Click.
  driver.click(f, 257, 393);
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(log.joined(), "Image1Click");
  ExpectLamp(f, 240, 376, [](int x, int y) { return BuiltinPixel("LED_ROT_DUNKEL", x, y); }, "under the hotspot");
}

TEST_F(LedTest, ADefinitionWithAnUnknownColourIsRefused) {
  // The accepted spelling is "Mangenta", as in kTable, so the usual spelling counts as unknown.
  // The second case does the same for the state, where "An" is no known value.
  EXPECT_THROW(Make(Room(Led("LED", 0, 0, "Magenta", "Ein"))), EDefinitionError);
  EXPECT_THROW(Make(Room(Led("LED", 0, 0, "Rot", "An"))), EDefinitionError);
}

}  // namespace
