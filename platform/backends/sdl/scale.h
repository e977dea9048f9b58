#pragma once
// Whole-factor nearest-neighbour scaling of a window's changed rectangles,
// for every scaled way of showing pictures. Each source row is widened once
// and then copied whole; nothing is divided per pixel.
#include <cstddef>

#include "platform/core/pixmap.h"

namespace plat::sdl {

// Where scaled pixels go: `width` x `height` pixels, rows `stride` pixels apart.
struct PixelTarget {
  Pixel* pixels = nullptr;
  int width = 0, height = 0;
  size_t stride = 0;
};

// `area` of `src` (clipped to it) scaled by `factor`: every source pixel
// becomes a factor x factor block at (x0 + x * factor, y0 + y * factor) of
// `dst`, clipped to it. Returns the target rectangle written.
Rect ScaleArea(const Pixmap& src, const Rect& area, int factor, const PixelTarget& dst, int x0 = 0, int y0 = 0);

// `r` in target pixels.
constexpr Rect ScaledRect(const Rect& r, int factor) {
  return Rect{r.left * factor, r.top * factor, r.right * factor, r.bottom * factor};
}

}  // namespace plat::sdl
