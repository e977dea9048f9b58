#include "platform/toolkit/text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using plat::Pixel;
using plat::Pixmap;
using plat::Rect;
namespace text = plat::text;

constexpr Pixel kWhite = 0xFFFFFF;

// The program shuts text down at exit; so do the tests, and leak checkers see it.
class TextEnvironment : public ::testing::Environment {
  void TearDown() override { text::shutdown(); }
};
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TextEnvironment);

text::Font font(const char* family, int height, bool bold = false) {
  text::Font f;
  f.family = family;
  f.height = height;
  f.bold = bold;
  return f;
}

// The rows and columns where a draw left ink on a white ground.
struct Ink {
  Rect box{1 << 20, 1 << 20, -1, -1};
  int pixels = 0;
  bool any() const { return pixels > 0; }
  int height() const { return box.bottom - box.top; }
};

Ink ink_of(const Pixmap& p) {
  Ink ink;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      if (p.at(x, y) == kWhite) continue;
      ++ink.pixels;
      ink.box.left = std::min(ink.box.left, x), ink.box.right = std::max(ink.box.right, x + 1);
      ink.box.top = std::min(ink.box.top, y), ink.box.bottom = std::max(ink.box.bottom, y + 1);
    }
  }
  return ink;
}

Pixmap render(const text::Font& f, const std::string& s, int margin = 4) {
  const text::Extent e = text::measure(f, s);
  Pixmap p(e.width + 2 * margin, e.height + 2 * margin, kWhite);
  text::draw(p, margin, margin, f, s, p.bounds());
  return p;
}

TEST(Text, FamiliesMapToTheirStandIns) {
  EXPECT_NE(text::font_file(font("Arial", -12)).find("LiberationSans-Regular"), std::string::npos);
  EXPECT_NE(text::font_file(font("Arial", -15, true)).find("LiberationSans-Bold"), std::string::npos);
  EXPECT_NE(text::font_file(font("Small Fonts", -7)).find("DejaVuSans"), std::string::npos);
  const std::string ms = text::font_file(font("MS Sans Serif", -11));
  EXPECT_TRUE(ms.find("LiberationSans") != std::string::npos || ms.find("DejaVuSans") != std::string::npos) << ms;
  // A family this machine has never heard of still finds a font.
  EXPECT_FALSE(text::font_file(font("Gibt Es Nicht", -12)).empty());
  EXPECT_GT(text::measure(font("Gibt Es Nicht", -12), "Abc").width, 0);
}

// The game's own families are found by file name without fontconfig, and look
// exactly as fontconfig's choice would; each family and style is resolved once.
TEST(Text, TheGameFamiliesNeedNoFontconfigAndLookAsItsChoice) {
  const std::string empty_dir = ::testing::TempDir() + "pralo_no_font_folders";
  std::filesystem::create_directories(empty_dir);
  const char* old = std::getenv("XDG_DATA_DIRS");
  const std::string saved = old ? old : "";
  struct Style {
    bool bold, italic;
  };
  for (const char* family : {"Arial", "MS Sans Serif", "Small Fonts"}) {
    for (Style st : {Style{false, false}, Style{true, false}, Style{false, true}, Style{true, true}}) {
      SCOPED_TRACE(std::string(family) + (st.bold ? " bold" : "") + (st.italic ? " italic" : ""));
      text::Font f = font(family, -13, st.bold);
      f.italic = st.italic;
      text::shutdown();
      const int before = text::fontconfig_lookups();
      const std::string direct_file = text::font_file(f);
      const Pixmap direct = render(f, "Tor Ag");
      render(f, "noch einmal");
      EXPECT_EQ(text::fontconfig_lookups(), before);
      EXPECT_TRUE(ink_of(direct).any());
      // With no font folders where they are looked for, fontconfig answers, once.
      setenv("XDG_DATA_DIRS", empty_dir.c_str(), 1);
      text::shutdown();
      const std::string asked_file = text::font_file(f);
      const Pixmap asked = render(f, "Tor Ag");
      render(f, "noch einmal");
      EXPECT_EQ(text::fontconfig_lookups(), before + 1);
      if (old) {
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
      } else {
        unsetenv("XDG_DATA_DIRS");
      }
      EXPECT_EQ(std::filesystem::path(direct_file).filename(), std::filesystem::path(asked_file).filename());
      EXPECT_EQ(direct.width, asked.width);
      EXPECT_EQ(direct.pixels, asked.pixels);
    }
  }
  text::shutdown();
}

TEST(Text, MeasureGrowsWithTheText) {
  for (const char* family : {"Arial", "MS Sans Serif", "Small Fonts"}) {
    const text::Font f = font(family, -12);
    const text::Extent empty = text::measure(f, "");
    EXPECT_EQ(empty.width, 0) << family;
    EXPECT_GT(empty.height, 0) << family;
    int last = 0;
    for (const char* s : {"W", "Wa", "Wal", "Wald und Tor"}) {
      const text::Extent e = text::measure(f, s);
      EXPECT_GT(e.width, last) << family << " " << s;
      EXPECT_EQ(e.height, empty.height) << family << " " << s;
      last = e.width;
    }
  }
}

// Negative heights are the em without leading: a capital stands at about
// 0.7 of it and the cell is taller. Positive heights are the whole cell.
TEST(Text, HeightsFollowTheClassicToolkit) {
  for (int em : {7, 12, 15, 24, 40}) {
    const text::Font f = font("Arial", -em);
    const Ink cap = ink_of(render(f, "H"));
    EXPECT_GE(cap.height(), int(0.6 * em)) << em;
    EXPECT_LE(cap.height(), int(0.8 * em) + 1) << em;
    const int cell = text::measure(f, "H").height;
    EXPECT_GT(cell, em) << em;
    EXPECT_LE(cell, em * 13 / 10 + 1) << em;
  }
  EXPECT_NEAR(ink_of(render(font("Arial", -24), "H")).height(),
              2 * ink_of(render(font("Arial", -12), "H")).height(), 1);
  for (int cell : {8, 12, 17, 30})
    EXPECT_NEAR(text::measure(font("Arial", cell), "H").height, cell, 1) << cell;
}

TEST(Text, BoldIsWider) {
  for (const char* family : {"Arial", "MS Sans Serif", "Small Fonts"}) {
    for (int h : {-7, -12, -15}) {
      EXPECT_GT(text::measure(font(family, h, true), "Version 1.1").width,
                text::measure(font(family, h), "Version 1.1").width)
          << family << " " << h;
    }
  }
}

TEST(Text, UmlautsAndSharpSRender) {
  const text::Font f = font("Arial", -15);
  // A code point no font here has: what a missing glyph looks like.
  const Pixmap missing = render(f, "\xEE\x80\x80");
  for (const char* s : {"ä", "ö", "ü", "Ä", "Ö", "Ü", "ß"}) {
    const Pixmap p = render(f, s);
    EXPECT_TRUE(ink_of(p).any()) << s;
    EXPECT_NE(p.pixels, missing.pixels) << s;
  }
  // The dots stand above the capital.
  EXPECT_LT(ink_of(render(f, "Ä")).box.top, ink_of(render(f, "A")).box.top);
  EXPECT_EQ(ink_of(render(f, "A")).box.bottom, ink_of(render(f, "Ä")).box.bottom);
}

TEST(Text, ColourIsBlendedOverTheGround) {
  text::Font f = font("Arial", -40, true);
  f.color = plat::rgb(200, 30, 60);
  const Pixmap p = render(f, "HI");
  bool solid = false;
  for (Pixel px : p.pixels) {
    solid = solid || px == f.color;
    // Each pixel is the ink laid over white at one coverage for all channels.
    const double a = (255.0 - plat::green(px)) / (255.0 - 30.0);
    EXPECT_NEAR(plat::red(px), 255 - a * (255 - 200), 2);
    EXPECT_NEAR(plat::blue(px), 255 - a * (255 - 60), 2);
    EXPECT_GE(plat::green(px), 30);
    EXPECT_EQ(px >> 24, 0u);
  }
  EXPECT_TRUE(solid);
}

TEST(Text, UnderlineDrawsBelowTheLetters) {
  text::Font f = font("Arial", -15);
  const Ink plain = ink_of(render(f, "HH"));
  f.underline = true;
  const Ink under = ink_of(render(f, "HH"));
  EXPECT_GT(under.box.bottom, plain.box.bottom);
}

TEST(Text, DrawStaysInsideClipAndPixmap) {
  const text::Font f = font("Arial", -15, true);
  const std::string s = "Bitte warten";
  const Pixmap whole = render(f, s, 0);
  const Rect clip{10, 4, whole.width - 12, whole.height - 5};
  Pixmap clipped(whole.width, whole.height, kWhite);
  text::draw(clipped, 0, 0, f, s, clip);
  for (int y = 0; y < whole.height; ++y)
    for (int x = 0; x < whole.width; ++x)
      ASSERT_EQ(clipped.at(x, y), clip.contains(x, y) ? whole.at(x, y) : kWhite) << x << "," << y;
  EXPECT_TRUE(ink_of(clipped).any());

  // Half outside the pixmap on every side, with a clip larger than the pixmap.
  for (const auto& [dx, dy] : {std::pair{-20, -6}, {whole.width - 15, whole.height - 4}}) {
    Pixmap small(whole.width, whole.height, kWhite);
    text::draw(small, dx, dy, f, s, Rect{-100, -100, 1000, 1000});
    for (int y = 0; y < small.height; ++y) {
      for (int x = 0; x < small.width; ++x) {
        const bool inside = whole.contains(x - dx, y - dy);
        ASSERT_EQ(small.at(x, y), inside ? whole.at(x - dx, y - dy) : kWhite) << x << "," << y;
      }
    }
  }
}

// A font file where the game looks for its families that is empty, cut short
// or no font at all: text measures and draws what it can, inside the pixmap,
// and never reads past the file. A sound copy of the same file draws as the
// real one does.
TEST(Text, DamagedFontFilesAreSafe) {
  const std::string real = text::font_file(font("Arial", -12));
  ASSERT_FALSE(real.empty());
  std::ifstream in(real, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 20000u);
  const Pixmap reference = render(font("Arial", -12), "Tor und Wald");
  const char* old = std::getenv("XDG_DATA_DIRS");
  const std::string saved = old ? old : "";
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"header only", bytes.substr(0, 12)},
      {"tables cut off", bytes.substr(0, 2000)},
      {"half", bytes.substr(0, bytes.size() / 2)},
      {"garbage", std::string(40000, '\x5a')},
      {"sound copy", bytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = ::testing::TempDir() + "pralo_damaged_font/" + c.name;
    std::filesystem::create_directories(dir + "/fonts/truetype/liberation2");
    std::ofstream(dir + "/fonts/truetype/liberation2/LiberationSans-Regular.ttf", std::ios::binary) << c.content;
    setenv("XDG_DATA_DIRS", dir.c_str(), 1);
    text::shutdown();
    EXPECT_EQ(text::font_file(font("Arial", -12)), dir + "/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    const Pixmap p = render(font("Arial", -12), "Tor und Wald");
    if (c.content == bytes) {
      EXPECT_EQ(p.width, reference.width);
      EXPECT_EQ(p.pixels, reference.pixels);
    }
    Pixmap small(8, 8, kWhite);
    text::draw(small, -3, -2, font("Arial", -12), "Tor", small.bounds());
    if (old) {
      setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_DIRS");
    }
  }
  text::shutdown();
  EXPECT_EQ(render(font("Arial", -12), "Tor und Wald").pixels, reference.pixels);
}

// Heights from a definition can be anything an int holds.
TEST(Text, ExtremeHeightsAreSafe) {
  for (int h : {INT32_MIN, -100000, 0, 1, 100000, INT32_MAX}) {
    const text::Extent e = text::measure(font("Arial", h), "Tor");
    EXPECT_GE(e.width, 0) << h;
    EXPECT_LE(e.height, 2 * 4096) << h;
  }
  EXPECT_EQ(text::measure(font("Arial", 0), "Tor").height,
            text::measure(font("Arial", -11), "Tor").height);
}

TEST(Text, ShutdownAndUseAgain) {
  const text::Font f = font("Arial", -12);
  const Pixmap before = render(f, "Tor");
  text::shutdown();
  const Pixmap after = render(f, "Tor");
  EXPECT_EQ(before.pixels, after.pixels);
  EXPECT_TRUE(ink_of(after).any());
}

// Without any font on the machine, text measures and draws nothing.
TEST(TextDeathTest, NoFontsDrawsNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // A fresh process: fontconfig has not read its configuration yet.
        const std::string dir = ::testing::TempDir() + "pralo_nofonts";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "/fonts.conf")
            << "<?xml version=\"1.0\"?><fontconfig><cachedir>" << dir << "</cachedir></fontconfig>";
        setenv("FONTCONFIG_FILE", (dir + "/fonts.conf").c_str(), 1);
        setenv("XDG_DATA_DIRS", dir.c_str(), 1);
        const text::Extent e = text::measure(font("Arial", -12), "Tor");
        Pixmap p(40, 20, kWhite);
        text::draw(p, 0, 0, font("Arial", -12), "Tor", p.bounds());
        std::exit(e.width == 0 && e.height == 0 && !ink_of(p).any() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
