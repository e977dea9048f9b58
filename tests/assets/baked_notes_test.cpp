// The note pieces as the baked rooms show them: each lies inside the click
// area that picks it up, so a click on any part of it takes it, and is big
// enough to be seen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>


namespace {

const std::string kSource = PRALO_SOURCE_DIR;

std::vector<uint8_t> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b.at(at + size_t(i));
  return v;
}

// The baked rooms are uncompressed BMPs at 8 or 24 bits; read as 0xRRGGBB,
// top row first.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

Picture read_bmp(const std::vector<uint8_t>& b) {
  Picture p;
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le(b, 30, 4) != 0) return p;
  const size_t offset = le(b, 10, 4), palette = 14 + le(b, 14, 4);
  const int w = int(le(b, 18, 4)), h = int(int32_t(le(b, 22, 4))), bpp = int(le(b, 28, 2));
  if (bpp != 8 && bpp != 24) return p;
  const size_t stride = size_t((w * bpp + 31) / 32) * 4;
  p.width = w, p.height = std::abs(h);
  p.px.resize(size_t(p.width) * size_t(p.height));
  for (int y = 0; y < p.height; ++y) {
    const size_t row = offset + stride * size_t(h > 0 ? p.height - 1 - y : y);
    for (int x = 0; x < w; ++x) {
      const size_t at = bpp == 8 ? palette + 4 * size_t(b.at(row + size_t(x))) : row + 3 * size_t(x);
      p.px[size_t(y) * size_t(w) + size_t(x)] = le(b, at, 3);
    }
  }
  return p;
}

struct Area {
  int left = 0, top = 0, width = 0, height = 0;
  bool found = false;
};

// The Left, Top, Width and Height of one object of a window definition.
Area form_area(const std::string& form_file, const std::string& object) {
  std::ifstream in(form_file);
  std::string line;
  Area a;
  int depth = -1;  // nesting below the object, while inside it
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (depth < 0) {
      if (first == "object" && second == object + ":") depth = 0, a.found = true;
      continue;
    }
    if (first == "object") ++depth;
    else if (first == "end" && depth-- == 0) break;
    std::string eq;
    int value = 0;
    if (depth != 0 || !(std::istringstream(line) >> first >> eq >> value) || eq != "=") continue;
    if (first == "Left") a.left = value;
    else if (first == "Top") a.top = value;
    else if (first == "Width") a.width = value;
    else if (first == "Height") a.height = value;
  }
  return a;
}

// Paper: light and nearly grey, a little warm, unlike wood, grass, stone
// and sky around the pieces.
bool paper(uint32_t p) {
  const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
  const int lo = std::min({r, g, b}), hi = std::max({r, g, b});
  return lo > 110 && hi - lo < 75 && b <= g + 8 && r >= b;
}

TEST(BakedNotePieces, LieInsideTheirPickUpAreas) {
  struct Case {
    const char* picture;
    const char* form;
    const char* area;
  };
  const Case cases[] = {
      {"ROOM_Trees", "rooms/treesu.form", "zettel1"},
      {"ROOM_regal", "rooms/regalu.form", "zettel2"},
      {"ROOM_schrank", "rooms/schranku.form", "zettel3"},
      {"ROOM_hut_o", "rooms/hut_ou.form", "Hotspot2"},
  };
  // A piece keeps this far from its area's edges, and is at least this big.
  constexpr int kMargin = 3, kMinWidth = 20, kMinHeight = 7, kMinPixels = 150;
  constexpr int kLookAround = 60;  // paper this near the area would be the piece too
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    const Area a = form_area(kSource + "/" + c.form, c.area);
    ASSERT_TRUE(a.found) << c.area << " not in " << c.form;
    ASSERT_GT(a.width, 2 * kMargin);
    const Picture pic = read_bmp(slurp(kSource + "/assets/baked/builtin/" + c.picture + ".bmp"));
    ASSERT_GT(pic.width, 0) << "not a picture we read";
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1, n = 0;
    for (int y = a.top - kLookAround; y < a.top + a.height + kLookAround; ++y)
      for (int x = a.left - kLookAround; x < a.left + a.width + kLookAround; ++x) {
        if (!pic.contains(x, y) || !paper(pic.at(x, y))) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        ++n;
      }
    ASSERT_GT(n, 0) << "no note piece near " << c.area;
    EXPECT_GE(x0, a.left + kMargin);
    EXPECT_GE(y0, a.top + kMargin);
    EXPECT_LT(x1, a.left + a.width - kMargin);
    EXPECT_LT(y1, a.top + a.height - kMargin);
    EXPECT_GE(x1 - x0 + 1, kMinWidth);
    EXPECT_GE(y1 - y0 + 1, kMinHeight);
    EXPECT_GE(n, kMinPixels);
  }
}

}  // namespace
