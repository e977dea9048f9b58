/*
 * Packs colours into 32-bit pixels and gives rectangles and pictures the same half-open bounds, so
 * Pixmap::bounds() can serve directly as a clip rectangle.
 */
#pragma once
// A 32-bit picture in memory: what controls paint into and windows compose.
#include <cstdint>
#include <vector>

namespace plat {

// Pixels are 0x00RRGGBB, rows top to bottom.
using Pixel = uint32_t;

// Keeps the low eight bits of each part without clamping: 256 becomes 0 and -1 becomes 255.
constexpr Pixel rgb(int r, int g, int b) {
  return (Pixel(r & 255) << 16) | (Pixel(g & 255) << 8) | Pixel(b & 255);
}
constexpr int red(Pixel p) { return int(p >> 16) & 255; }
constexpr int green(Pixel p) { return int(p >> 8) & 255; }
constexpr int blue(Pixel p) { return int(p) & 255; }

// Left/top inclusive, right/bottom exclusive, as the toolkit's rectangles.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool empty() const { return right <= left || bottom <= top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Rect intersect(const Rect& o) const {
    Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top,
           right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom};
    // Rectangles that do not meet give the all-zero one, so empty results compare equal.
    if (r.empty()) r = Rect{};
    return r;
  }
  bool operator==(const Rect&) const = default;
};

struct Pixmap {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;

  Pixmap() = default;
  // Negative sizes become 0. The vector's size is computed from the clamped members, so width and
  // height must stay declared before pixels.
  Pixmap(int w, int h, Pixel fill = 0)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(size_t(width) * size_t(height), fill) {}

  bool empty() const { return width <= 0 || height <= 0; }
  Rect bounds() const { return Rect{0, 0, width, height}; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // No bounds check: test contains() first. In a picture 10 wide, (2, 1) is index 12.
  Pixel at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  Pixel& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

}  // namespace plat
