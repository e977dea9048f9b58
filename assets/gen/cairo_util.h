#pragma once
// Small helpers for the Cairo-drawn pictures: pixels out of a surface, a fixed
// pseudo-random source, and palette reduction.
#include <cairo.h>

#include <cstdint>
#include <vector>

#include "assets/tools/bmp_write.h"

namespace assets {

// Opaque pixels of an RGB24 or ARGB32 surface, top-down (alpha dropped).
std::vector<Rgb> surface_pixels(cairo_surface_t* s);

// Un-premultiplied RGBA bytes of an ARGB32 surface, top-down.
std::vector<uint8_t> surface_rgba(cairo_surface_t* s);

// Deterministic noise for textures and ragged edges; never seeded from time.
class Lcg {
 public:
  explicit Lcg(uint32_t seed) : state_(seed) {}
  uint32_t next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  double uniform() { return double(next() & 0xFFFFFF) / double(0x1000000); }  // [0, 1)
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

 private:
  uint32_t state_;
};

// Median-cut reduction to at most `colours` entries; fills palette and indices.
void reduce_palette(const std::vector<Rgb>& px, int colours, std::vector<Rgb>& palette,
                    std::vector<uint8_t>& idx);

}  // namespace assets
