/*
 * Checks whole-number scaling of a picture into a pixel buffer against a separate calculation for
 * each target pixel. Source pixels are numbered and targets start out filled with a marker, so a
 * block from the wrong place shows as well as a stray write. A table covers factors, partial
 * rectangles and clipping; further tests cover padded rows and input that must write nothing.
 */
#include <gtest/gtest.h>

#include "platform/backends/sdl/scale.h"

namespace {

using plat::Pixel;
using plat::Pixmap;
using plat::Rect;
using plat::sdl::PixelTarget;
using plat::sdl::ScaleArea;

// Far above what Numbered gives for these small pictures, so a pixel still holding it was not
// written.
constexpr Pixel kUntouched = 0xDEADBEEF;

// Every source pixel its own colour, so a block from the wrong pixel shows.
Pixmap Numbered(int w, int h) {
  Pixmap p(w, h);
  for (int y = 0; y < h; ++y) {
    // Unique while w is at most 1000: x 3, y 2 gives 2004.
    for (int x = 0; x < w; ++x) p.at(x, y) = Pixel(y * 1000 + x + 1);
  }
  return p;
}

struct Case {
  const char* what;
  int w, h, factor;
  // In source pixels; it may reach beyond the picture and is then clipped to it.
  Rect area;
  int x0, y0;           // the picture's place in the target
  int target_w, target_h;
};

// The target after the scale: inside the written rectangle each pixel is the
// source pixel above it (found by division, as the scaler must not), and
// nothing outside the changed rectangle's blocks is touched.
TEST(ScaleTest, OnlyTheChangedRectanglesBlocksAreWrittenEachFromItsSourcePixel) {
  const Case cases[] = {
      {"whole picture, factor 1", 7, 5, 1, {0, 0, 7, 5}, 0, 0, 7, 5},
      {"whole picture, factor 2", 7, 5, 2, {0, 0, 7, 5}, 0, 0, 14, 10},
      {"inner rectangle, factor 2", 9, 6, 2, {2, 1, 5, 4}, 0, 0, 18, 12},
      {"inner rectangle, factor 3", 9, 6, 3, {3, 2, 8, 6}, 0, 0, 27, 18},
      {"inner rectangle, factor 4", 9, 6, 4, {1, 1, 2, 2}, 0, 0, 36, 24},
      {"factor 5 (no unrolled copy)", 6, 4, 5, {1, 0, 4, 3}, 0, 0, 30, 20},
      {"rectangle beyond the picture", 6, 4, 2, {-3, -2, 3, 9}, 0, 0, 12, 8},
      {"placed in a larger target", 5, 4, 3, {0, 0, 5, 4}, 7, 4, 40, 30},
      {"cut at the target's right and bottom", 6, 5, 3, {0, 0, 6, 5}, 2, 1, 16, 11},
      {"cut at the target's left and top", 6, 5, 3, {0, 0, 6, 5}, -4, -5, 20, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Pixmap src = Numbered(c.w, c.h);
    std::vector<Pixel> target(size_t(c.target_w) * size_t(c.target_h), kUntouched);
    const PixelTarget dst{target.data(), c.target_w, c.target_h, size_t(c.target_w)};
    const Rect wrote = ScaleArea(src, c.area, c.factor, dst, c.x0, c.y0);
    const Rect changed = c.area.intersect(src.bounds());
    int written = 0;
    for (int ty = 0; ty < c.target_h; ++ty) {
      for (int tx = 0; tx < c.target_w; ++tx) {
        const Pixel got = target[size_t(ty) * size_t(c.target_w) + size_t(tx)];
        // The shift by 100 source pixels makes the division round down left of and above the
        // picture. With factor 3, x0 7 and tx 5, (-2 + 300) / 3 - 100 is -1, which is outside;
        // plain -2 / 3 would give column 0.
        const int sx = (tx - c.x0 + c.factor * 100) / c.factor - 100, sy = (ty - c.y0 + c.factor * 100) / c.factor - 100;
        if (changed.contains(sx, sy)) {
          ASSERT_EQ(got, src.at(sx, sy)) << tx << "," << ty;
          ASSERT_TRUE(wrote.contains(tx, ty)) << tx << "," << ty;
          ++written;
        } else {
          ASSERT_EQ(got, kUntouched) << tx << "," << ty;
        }
      }
    }
    // Each written pixel was found inside the returned rectangle, so equal counts prove that it
    // holds no others.
    EXPECT_EQ(written, wrote.width() * wrote.height());
  }
}

TEST(ScaleTest, AStridedTargetKeepsThePixelsBetweenItsRows) {
  const Pixmap src = Numbered(4, 3);
  const int stride = 11;
  std::vector<Pixel> target(size_t(stride) * 6, kUntouched);
  // Rows are 8 pixels wide but start 11 apart, leaving 3 pixels after each that must keep the
  // marker.
  ScaleArea(src, src.bounds(), 2, PixelTarget{target.data(), 8, 6, size_t(stride)});
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < stride; ++x) {
      const Pixel got = target[size_t(y * stride + x)];
      EXPECT_EQ(got, x < 8 ? src.at(x / 2, y / 2) : kUntouched) << x << "," << y;
    }
  }
}

TEST(ScaleTest, NothingIsWrittenForAnEmptyOrOutsideRectangleOrABadFactor) {
  const Pixmap src = Numbered(4, 4);
  std::vector<Pixel> target(64, kUntouched);
  const PixelTarget dst{target.data(), 8, 8, 8};
  // In turn: no width, right of the 4 pixel wide picture, placed at x 8 where the target ends, and
  // factor 0.
  EXPECT_TRUE(ScaleArea(src, Rect{2, 2, 2, 3}, 2, dst).empty());
  EXPECT_TRUE(ScaleArea(src, Rect{5, 0, 9, 4}, 2, dst).empty());
  EXPECT_TRUE(ScaleArea(src, src.bounds(), 2, dst, 8, 0).empty());
  EXPECT_TRUE(ScaleArea(src, src.bounds(), 0, dst).empty());
  for (Pixel p : target) ASSERT_EQ(p, kUntouched);
}

}  // namespace
