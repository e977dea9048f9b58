// The built-in pictures, cursors and icon as the program carries them.
#include <gtest/gtest.h>

#include "tests/common/led_tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "assets/gen/generate.h"
#include "platform/toolkit/bmp.h"
#include "platform/toolkit/cursor_file.h"
#include "platform/core/pixmap.h"
#include "platform/core/resources.h"

namespace {

std::vector<uint8_t> resource(const std::string& name) {
  const auto r = plat::find_resource(name);
  return {r.begin(), r.end()};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
         uint32_t(b.at(at + 3)) << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b.at(at) | b.at(at + 1) << 8); }

struct PictureCase {
  const char* name;
  int width, height, bpp;
};

const PictureCase kPictures[] = {
    {"LED_ROT", 15, 15, 4},         {"LED_ROT_DUNKEL", 15, 15, 4},    {"LED_BLAU", 15, 15, 4},
    {"LED_BLAU_DUNKEL", 15, 15, 4}, {"LED_GRUEN", 15, 15, 4},         {"LED_GRUEN_DUNKEL", 15, 15, 4},
    {"LED_GELB", 15, 15, 4},        {"LED_GELB_DUNKEL", 15, 15, 4},   {"LED_MAGENTA", 15, 15, 4},
    {"LED_MAGENTA_DUNKEL", 15, 15, 4}, {"LED_GRAU", 15, 15, 4},       {"LED_GRAU_DUNKEL", 15, 15, 4},
    {"LED_CYAN", 15, 15, 4},        {"LED_CYAN_DUNKEL", 15, 15, 4},   {"LED_WEISS", 15, 15, 4},
    {"LED_SCHWARZ", 15, 15, 4},
    {"ZETTEL_BUTTON", 122, 83, 24}, {"BEENDEN_GLYPH", 100, 32, 8},    {"LOADING", 323, 185, 24},
    {"ZETTEL_P1", 79, 100, 24},     {"ZETTEL_P2", 88, 100, 24},       {"ZETTEL_P3", 91, 100, 24},
    {"ZETTEL_P4", 110, 100, 24},    {"ZETTEL_GESAMT", 300, 100, 24},
};

TEST(GeneratedPictures, EveryPictureIsACompleteBottomUpBitmapOfItsSizeAndDepth) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> file = resource(c.name);
    ASSERT_GT(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(le32(file, 2), file.size());  // the file header's own size field
    EXPECT_EQ(le32(file, 14), 40u);          // BITMAPINFOHEADER
    const plat::DecodedBitmap bmp = plat::decode_bmp(file);
    EXPECT_EQ(bmp.image.width, c.width);
    EXPECT_EQ(bmp.image.height, c.height);
    EXPECT_EQ(bmp.bits_per_pixel, c.bpp);
    EXPECT_FALSE(bmp.top_down);
  }
}

TEST(GeneratedPictures, NameLookupIgnoresCase) {
  EXPECT_EQ(resource("led_rot"), resource("LED_ROT"));
  EXPECT_FALSE(resource("Zettel_Gesamt").empty());
}

// ---- LEDs, against the pattern and fill tables as they are printed.

const auto& kLedFill = led_tables::kFill;

TEST(GeneratedLeds, EveryImageMatchesThePatternWithItsFillPixelForPixel) {
  ASSERT_EQ(kLedFill.size(), 16u);
  for (const auto& entry : kLedFill) {
    const std::string& name = entry.first;
    SCOPED_TRACE(name);
    const plat::DecodedBitmap bmp = plat::decode_bmp(resource(name));
    ASSERT_EQ(bmp.image.width, 15);
    ASSERT_EQ(bmp.image.height, 15);
    for (int y = 0; y < 15; ++y)
      for (int x = 0; x < 15; ++x) {
        ASSERT_EQ(bmp.image.at(x, y), led_tables::Pixel(name, x, y)) << "row " << y + 1 << " pixel " << x + 1;
      }
  }
}

TEST(GeneratedLeds, CarryTheStandardSixteenColourPalette) {
  const std::array<plat::Pixel, 16> vga = {
      plat::rgb(0, 0, 0),       plat::rgb(128, 0, 0),   plat::rgb(0, 128, 0),   plat::rgb(128, 128, 0),
      plat::rgb(0, 0, 128),     plat::rgb(128, 0, 128), plat::rgb(0, 128, 128), plat::rgb(192, 192, 192),
      plat::rgb(128, 128, 128), plat::rgb(255, 0, 0),   plat::rgb(0, 255, 0),   plat::rgb(255, 255, 0),
      plat::rgb(0, 0, 255),     plat::rgb(255, 0, 255), plat::rgb(0, 255, 255), plat::rgb(255, 255, 255)};
  for (const auto& [name, fill] : kLedFill) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = resource(name);
    const plat::DecodedBitmap bmp = plat::decode_bmp(file);
    ASSERT_EQ(bmp.palette.size(), 16u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(bmp.palette[i] & 0xFFFFFF, vga[i]) << "entry " << i;
    EXPECT_EQ(le32(file, 30), 0u);  // uncompressed
  }
}

// ---- Cursors.

struct Mask {
  // 0 transparent, 1 black, 2 white, 3 inverted
  std::array<std::array<int, 32>, 32> px{};
  int at(int x, int y) const { return x < 0 || y < 0 || x >= 32 || y >= 32 ? 0 : px[size_t(y)][size_t(x)]; }
};

Mask cursor_mask(const std::string& name) {
  const plat::MonoCursor cur = plat::decode_cursor(resource(name));
  EXPECT_EQ(cur.width, 32);
  EXPECT_EQ(cur.height, 32);
  Mask m;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const size_t i = size_t(y) * 32 + size_t(x);
      const bool a = cur.and_mask.at(i), xr = cur.xor_mask.at(i);
      m.px[size_t(y)][size_t(x)] = a ? (xr ? 3 : 0) : (xr ? 2 : 1);
    }
  return m;
}

TEST(GeneratedCursors, AreMonochrome32x32WithHotSpotTopLeft) {
  for (const char* name : {"UP", "DOWN", "LEFT", "RIGHT", "HAND"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> file = resource(name);
    ASSERT_GE(file.size(), 6u + 16u + 40u + 8u + 2 * 128u);
    EXPECT_EQ(le16(file, 2), 2);  // a cursor file
    EXPECT_EQ(le16(file, 4), 1);  // one image
    EXPECT_EQ(file[6], 32);
    EXPECT_EQ(file[7], 32);
    EXPECT_EQ(le16(file, 10), 0);  // hot spot x
    EXPECT_EQ(le16(file, 12), 0);  // hot spot y
    const size_t dib = le32(file, 18);
    EXPECT_EQ(le32(file, dib), 40u);
    EXPECT_EQ(le32(file, dib + 8), 64u);  // XOR and AND masks
    EXPECT_EQ(le16(file, dib + 14), 1);   // one bit per pixel
    const plat::MonoCursor cur = plat::decode_cursor(file);
    EXPECT_EQ(cur.hot_x, 0);
    EXPECT_EQ(cur.hot_y, 0);
  }
}

TEST(GeneratedCursors, WhiteBodyIsOutlinedInBlackAndNothingInverts) {
  for (const char* name : {"UP", "DOWN", "LEFT", "RIGHT", "HAND"}) {
    SCOPED_TRACE(name);
    const Mask m = cursor_mask(name);
    int white = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        ASSERT_NE(m.at(x, y), 3) << x << "," << y;
        if (m.at(x, y) != 2) continue;
        ++white;
        // Readable on any ground: no white pixel touches the transparent area.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ASSERT_NE(m.at(x + dx, y + dy), 0) << x << "," << y;
      }
    EXPECT_GT(white, 80);
  }
}

struct Extent {
  int first = 32, last = -1, widest_at = -1, widest = 0;
};

// Opaque extent along rows (by_row) or columns, and where it is widest.
Extent extent(const Mask& m, bool by_row) {
  Extent e;
  for (int i = 0; i < 32; ++i) {
    int n = 0;
    for (int j = 0; j < 32; ++j) n += (by_row ? m.at(j, i) : m.at(i, j)) != 0;
    if (n == 0) continue;
    e.first = std::min(e.first, i);
    e.last = std::max(e.last, i);
    if (n > e.widest) e.widest = n, e.widest_at = i;
  }
  return e;
}

TEST(GeneratedCursors, ArrowsPointTheirWayFromTheTopLeftCorner) {
  struct Case {
    const char* name;
    bool vertical;     // points up or down
    bool head_first;   // head in the first half (up, left)
  };
  for (const Case& c : {Case{"UP", true, true}, Case{"DOWN", true, false}, Case{"LEFT", false, true},
                        Case{"RIGHT", false, false}}) {
    SCOPED_TRACE(c.name);
    const Mask m = cursor_mask(c.name);
    const Extent along = extent(m, c.vertical);
    const Extent across = extent(m, !c.vertical);
    // The arrow's box starts at the hot spot's row and column.
    EXPECT_EQ(along.first, 0);
    EXPECT_EQ(across.first, 0);
    const int middle = (along.first + along.last) / 2;
    if (c.head_first) EXPECT_LT(along.widest_at, middle);
    else EXPECT_GT(along.widest_at, middle);
    // The tip is a point, the head wide.
    const int tip = c.head_first ? along.first : along.last;
    int tip_width = 0;
    for (int j = 0; j < 32; ++j) tip_width += (c.vertical ? m.at(j, tip) : m.at(tip, j)) != 0;
    EXPECT_LE(tip_width, 4);
    EXPECT_GE(along.widest, 10);
  }
}

// Where the player aims with each cursor: an arrow's tip when it points into
// the hot spot's corner, the end it starts from when it points away, the
// fingertip of the hand.
enum class Aim { TopRow, LeftColumn, NearestCorner };

// The middle of the opaque pixels of the first row (or column), or the
// opaque pixel nearest the corner.
std::pair<double, double> aim_point(const Mask& m, Aim aim) {
  if (aim == Aim::NearestCorner) {
    std::pair<double, double> best{99, 99};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (m.at(x, y) != 0 && std::hypot(x, y) < std::hypot(best.first, best.second)) best = {x, y};
    return best;
  }
  const bool row = aim == Aim::TopRow;
  const Extent e = extent(m, row);
  double sum = 0;
  int n = 0;
  for (int j = 0; j < 32; ++j)
    if ((row ? m.at(j, e.first) : m.at(e.first, j)) != 0) sum += j, ++n;
  if (n == 0) return {99, 99};
  return row ? std::pair<double, double>{sum / n, e.first} : std::pair<double, double>{e.first, sum / n};
}

TEST(GeneratedCursors, PlayerAimsWithinThreePixelsOfTheHotSpot) {
  struct Case {
    const char* name;
    Aim aim;
  };
  for (const Case& c : {Case{"UP", Aim::TopRow}, Case{"LEFT", Aim::LeftColumn}, Case{"DOWN", Aim::NearestCorner},
                        Case{"RIGHT", Aim::NearestCorner}, Case{"HAND", Aim::TopRow}}) {
    SCOPED_TRACE(c.name);
    const Mask m = cursor_mask(c.name);
    const auto [x, y] = aim_point(m, c.aim);
    EXPECT_LE(std::hypot(x, y), 3.0) << "aims at " << x << "," << y;
    // The point that says where it goes is a point, not a broad edge.
    if (c.aim != Aim::NearestCorner) {
      EXPECT_LE(extent(m, c.aim == Aim::TopRow).first, 1);
    }
  }
  // The arrows that point away from the corner start there in white, so the
  // player sees where they begin.
  for (const char* name : {"DOWN", "RIGHT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(cursor_mask(name).at(1, 1), 2);
  }
}

TEST(GeneratedCursors, ArrowsAreCompactAndAllCursorsDiffer) {
  const char* names[] = {"UP", "DOWN", "LEFT", "RIGHT", "HAND"};
  std::vector<Mask> masks;
  for (const char* name : names) masks.push_back(cursor_mask(name));
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(names[i]);
    // Drawn near the hot spot, not across the whole box, so no part of the
    // arrow lies far from where it acts.
    EXPECT_LE(extent(masks[i], true).last, 22);
    EXPECT_LE(extent(masks[i], false).last, 22);
  }
  for (size_t i = 0; i < masks.size(); ++i)
    for (size_t j = i + 1; j < masks.size(); ++j) {
      int differ = 0;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) differ += masks[i].at(x, y) != masks[j].at(x, y);
      EXPECT_GT(differ, 40) << names[i] << " and " << names[j] << " look alike";
    }
}

TEST(GeneratedCursors, HandPointsWithItsFingertipAtTheHotSpot) {
  const Mask m = cursor_mask("HAND");
  EXPECT_NE(m.at(0, 0), 0);
  EXPECT_EQ(m.at(2, 2), 2);
  // A finger, not the hand's full width, at the top.
  int top_row = 0;
  for (int x = 0; x < 32; ++x) top_row += m.at(x, 1) != 0;
  EXPECT_LE(top_row, 7);
  EXPECT_GE(extent(m, false).last, 15);  // the rest of the hand lies below and right
}

// ---- The icon.

TEST(GeneratedIcon, HoldsA32And16PixelImageAt32Bits) {
  const std::vector<uint8_t> file = resource("MAINICON");
  ASSERT_GE(file.size(), 6u + 32u);
  EXPECT_EQ(le16(file, 2), 1);
  ASSERT_EQ(le16(file, 4), 2);
  std::vector<int> sizes;
  for (size_t i = 0; i < 2; ++i) {
    const size_t e = 6 + 16 * i;
    sizes.push_back(file[e] == 0 ? 256 : file[e]);
    EXPECT_EQ(file[e], file[e + 1]);
    EXPECT_EQ(le16(file, e + 6), 32);
    EXPECT_LE(size_t(le32(file, e + 12)) + le32(file, e + 8), file.size());
  }
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<int>{16, 32}));
  const plat::Pixmap icon = plat::decode_icon(file);
  EXPECT_EQ(icon.width, 32);
  int opaque = 0, clear = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) (icon.at(x, y) >> 24) == 255 ? ++opaque : (icon.at(x, y) >> 24) == 0 ? ++clear : 0;
  EXPECT_GT(opaque, 600);
  EXPECT_GT(clear, 0);  // rounded corners
}

// ---- The found note and its pieces.

constexpr plat::Pixel kWhite = plat::rgb(255, 255, 255);

struct Placed {
  const char* name;
  int left;
};
// Creation order: the later a control, the higher it lies.
const Placed kPieces[] = {{"ZETTEL_P4", 208}, {"ZETTEL_P3", 144}, {"ZETTEL_P2", 64}, {"ZETTEL_P1", 0}};

bool is_ink(plat::Pixel p) { return plat::red(p) + plat::green(p) + plat::blue(p) < 250; }

TEST(GeneratedNote, PiecesLaidInTheWindowFormTheWholeNote) {
  const plat::Pixmap whole = plat::decode_bmp(resource("ZETTEL_GESAMT")).image;
  std::vector<plat::Pixel> window(319 * 100, kWhite);
  for (const Placed& p : kPieces) {
    const plat::Pixmap piece = plat::decode_bmp(resource(p.name)).image;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < piece.width; ++x)
        if (piece.at(x, y) != kWhite && p.left + x < 319) window[size_t(y) * 319 + size_t(p.left + x)] = piece.at(x, y);
  }
  int paper = 0, same = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 319; ++x) {
      const plat::Pixel got = window[size_t(y) * 319 + size_t(x)];
      if (got == kWhite) continue;
      if (x < 8 || x >= 308) {
        ++outside;
        continue;
      }
      ++paper;
      same += got == whole.at(x - 8, y);
    }
  EXPECT_EQ(outside, 0) << "paper beyond the whole note's place";
  EXPECT_GT(paper, 300 * 80);
  // Only the torn rims differ.
  EXPECT_GT(same, paper * 9 / 10);
}

TEST(GeneratedNote, EachPieceCarriesInkWhereNoNeighbourCoversIt) {
  // Columns of each piece that no other piece overlaps, in window x.
  const struct {
    const char* name;
    int left, from, to;
  } own[] = {{"ZETTEL_P1", 0, 8, 64}, {"ZETTEL_P2", 64, 79, 144}, {"ZETTEL_P3", 144, 152, 208},
             {"ZETTEL_P4", 208, 235, 308}};
  for (const auto& o : own) {
    SCOPED_TRACE(o.name);
    const plat::Pixmap piece = plat::decode_bmp(resource(o.name)).image;
    int ink = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = o.from; x < o.to; ++x) ink += is_ink(piece.at(x - o.left, y));
    EXPECT_GT(ink, 60);
  }
}

TEST(GeneratedNote, PaperIsNeverThePureWhiteThatIsKeyedOut) {
  // Inside the note every pixel is paper or ink; the white ground shows
  // only round the ragged edge.
  const plat::Pixmap whole = plat::decode_bmp(resource("ZETTEL_GESAMT")).image;
  for (int y = 15; y < 85; ++y)
    for (int x = 15; x < 285; ++x) ASSERT_NE(whole.at(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(whole.at(0, 0), kWhite);
}

// Reads the melody off the whole note as a player would: the staff lines,
// then the head of the note in each piece's part, as a step from the bottom
// line (E4), named with its German letter and numbered 1 (C) to 7 (H).
TEST(GeneratedNote, WholeNoteShowsTheLockMelodyOnTheStaff) {
  const plat::Pixmap whole = plat::decode_bmp(resource("ZETTEL_GESAMT")).image;
  auto ink_in_row = [&](int y, int from, int to, int darker_than = 250) {
    int n = 0;
    for (int x = from; x < to; ++x) {
      const plat::Pixel p = whole.at(x, y);
      n += plat::red(p) + plat::green(p) + plat::blue(p) < darker_than;
    }
    return n;
  };
  // Thin staff lines are drawn softer than the heads.
  std::vector<int> lines;
  for (int y = 0; y < 100; ++y)
    if (ink_in_row(y, 20, 280, 450) > 230 && (lines.empty() || y > lines.back() + 1)) lines.push_back(y);
  ASSERT_EQ(lines.size(), 5u) << "five staff lines";
  const double space = (lines[4] - lines[0]) / 4.0;
  auto on_line = [&](int y) { return std::find(lines.begin(), lines.end(), y) != lines.end(); };
  // Each note's own stretch of the note, in the picture's x (window x - 8);
  // the first leaves out the clef.
  const int ranges[4][2] = {{28, 56}, {71, 136}, {144, 200}, {227, 285}};
  std::string numbers, read;
  const char* letters = "CDEFGAH";
  for (const auto& r : ranges) {
    // Head rows: wider than a stem, off the staff lines (ledger lines are
    // only as wide as the head, so they count as head rows).
    double sum = 0;
    int rows = 0;
    for (int y = int(lines[0] - space); y <= int(lines[4] + 1.5 * space); ++y) {
      if (on_line(y) || y < 0 || y >= 100) continue;
      if (ink_in_row(y, r[0], r[1]) >= 5) sum += y, ++rows;
    }
    ASSERT_GT(rows, 2);
    const double centre = sum / rows;
    const int step = int(std::lround((lines[4] - centre) / (space / 2)));  // 0 = E4
    const int from_c4 = step + 2;                                          // 0 = C4
    ASSERT_GE(from_c4, 0);
    ASSERT_LT(from_c4, 7);
    numbers += char('1' + from_c4);
    read += letters[from_c4];
  }
  EXPECT_EQ(numbers, "7261") << read;  // H, D, A, C: the gate's solution
}

// ---- The build's files are what the generators make, every time.

TEST(GeneratedAssets, TwoRunsGiveTheSameBytesAsTheBuild) {
  const auto first = assets::builtin_assets();
  const auto second = assets::builtin_assets();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].name);
    EXPECT_EQ(first[i].name, second[i].name);
    EXPECT_TRUE(first[i].bytes == second[i].bytes);
    const std::string stem = first[i].name.substr(0, first[i].name.rfind('.'));
    EXPECT_TRUE(resource(stem) == first[i].bytes) << "embedded copy differs";
  }
  EXPECT_EQ(first.size(), std::size(kPictures) + 5 + 1);
}

}  // namespace
