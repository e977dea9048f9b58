/*
 * Turns cairo surfaces into plain pixel lists and cuts a pixel list down to a small palette. Both
 * surface readers share one row walker that honours the stride. The palette step counts distinct
 * colours, splits them into boxes by median cut, averages each box into an entry, then matches the
 * pixels to the nearest entry, giving one index per pixel in input order.
 */
#include "assets/gen/cairo_util.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace assets {

namespace {

// Calls f(pixel) for each 0xAARRGGBB pixel, rows top to bottom.
template <typename F>
void for_each_pixel(cairo_surface_t* s, F f) {
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s);
  const int h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) f(row[x]);
  }
}

}  // namespace

std::vector<Rgb> surface_pixels(cairo_surface_t* s) {
  std::vector<Rgb> px;
  // Alpha is dropped and colour stays premultiplied, so half-transparent pixels come out darkened.
  for_each_pixel(s, [&](uint32_t p) { px.push_back(Rgb{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)}); });
  return px;
}

std::vector<uint8_t> surface_rgba(cairo_surface_t* s) {
  std::vector<uint8_t> out;
  for_each_pixel(s, [&](uint32_t p) {
    const unsigned a = p >> 24;
    // Cairo stores colour multiplied by alpha; this divides it out with rounding. Alpha 128 and
    // stored 64 give (16320 + 64) / 128 = 128. Alpha 0 gives 0, avoiding the division.
    auto un = [a](unsigned c) { return a ? uint8_t(std::min(255u, (c * 255 + a / 2) / a)) : uint8_t(0); };
    out.push_back(un((p >> 16) & 255));
    out.push_back(un((p >> 8) & 255));
    out.push_back(un(p & 255));
    out.push_back(uint8_t(a));
  });
  return out;
}

namespace {

struct Box {
  std::vector<Rgb> colours;  // distinct colours, weighted by count
  std::vector<uint32_t> counts;
};

int channel(const Rgb& c, int ch) { return ch == 0 ? c.r : ch == 1 ? c.g : c.b; }

}  // namespace

void reduce_palette(const std::vector<Rgb>& px, int colours, std::vector<Rgb>& palette,
                    std::vector<uint8_t>& idx) {
  if (colours < 1 || colours > 256) throw std::invalid_argument("palette size");
  std::vector<uint32_t> keys;
  keys.reserve(px.size());
  for (const Rgb& c : px) keys.push_back(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
  std::vector<uint32_t> sorted = keys;
  // Sorting puts equal colours side by side, so each run's length is its count.
  std::sort(sorted.begin(), sorted.end());
  Box all;
  for (size_t i = 0; i < sorted.size();) {
    size_t j = i;
    while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
    all.colours.push_back(Rgb{uint8_t(sorted[i] >> 16), uint8_t(sorted[i] >> 8), uint8_t(sorted[i])});
    all.counts.push_back(uint32_t(j - i));
    i = j;
  }
  std::vector<Box> boxes{all};
  // Split the box with the widest channel range until there are enough.
  while (int(boxes.size()) < colours) {
    int best = -1, best_range = 0, best_ch = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].colours.size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (const Rgb& c : boxes[b].colours) {
          lo = std::min(lo, channel(c, ch));
          hi = std::max(hi, channel(c, ch));
        }
        if (hi - lo > best_range) best = int(b), best_range = hi - lo, best_ch = ch;
      }
    }
    // Happens when each box is down to one colour; the palette then has fewer entries than asked
    // for.
    if (best < 0) break;
    Box& box = boxes[size_t(best)];
    std::vector<size_t> order(box.colours.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return channel(box.colours[a], best_ch) < channel(box.colours[b], best_ch);
    });
    uint64_t total = 0;
    for (uint32_t n : box.counts) total += n;
    uint64_t acc = 0;
    // The cut falls where half the pixels, not half the colours, are passed: counts 5, 1, 1 cut
    // after the first, as 10 >= 7. Starting at 1 and stopping before the last colour keeps both
    // halves non-empty.
    size_t cut = 1;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
      acc += box.counts[order[i]];
      cut = i + 1;
      if (acc * 2 >= total) break;
    }
    Box lo, hi;
    for (size_t i = 0; i < order.size(); ++i) {
      Box& to = i < cut ? lo : hi;
      to.colours.push_back(box.colours[order[i]]);
      to.counts.push_back(box.counts[order[i]]);
    }
    // box refers into boxes, so it must be filled before push_back, which may move the elements.
    box = std::move(lo);
    boxes.push_back(std::move(hi));
  }
  palette.clear();
  for (const Box& box : boxes) {
    uint64_t n = 0, r = 0, g = 0, b = 0;
    for (size_t i = 0; i < box.colours.size(); ++i) {
      n += box.counts[i];
      r += uint64_t(box.colours[i].r) * box.counts[i];
      g += uint64_t(box.colours[i].g) * box.counts[i];
      b += uint64_t(box.colours[i].b) * box.counts[i];
    }
    // Adding n / 2 rounds to nearest: three pixels of 10 and one of 13 give 45 / 4 = 11.
    palette.push_back(Rgb{uint8_t((r + n / 2) / n), uint8_t((g + n / 2) / n), uint8_t((b + n / 2) / n)});
  }
  idx.clear();
  for (const Rgb& c : px) {
    // Nearest by squared distance, which may be an entry from another box; on a tie the lower
    // index wins.
    int best = 0;
    long best_d = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
      const long dr = long(c.r) - palette[i].r, dg = long(c.g) - palette[i].g,
                 db = long(c.b) - palette[i].b;
      const long d = dr * dr + dg * dg + db * db;
      if (best_d < 0 || d < best_d) best_d = d, best = int(i);
    }
    idx.push_back(uint8_t(best));
  }
}

}  // namespace assets
