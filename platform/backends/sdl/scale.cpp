#include "platform/backends/sdl/scale.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace plat::sdl {

namespace {

// One source row, each pixel written F times; a constant factor lets the
// compiler unroll the inner copy.
template <int F>
void Widen(const Pixel* src, int n, Pixel* out) {
  for (int x = 0; x < n; ++x, out += F) {
    const Pixel p = src[x];
    for (int k = 0; k < F; ++k) out[k] = p;
  }
}

void WidenAny(const Pixel* src, int n, int factor, Pixel* out) {
  switch (factor) {
    case 1: std::memcpy(out, src, size_t(n) * sizeof(Pixel)); break;
    case 2: Widen<2>(src, n, out); break;
    case 3: Widen<3>(src, n, out); break;
    case 4: Widen<4>(src, n, out); break;
    default:
      for (int x = 0; x < n; ++x, out += factor) std::fill_n(out, factor, src[x]);
      break;
  }
}

}  // namespace

Rect ScaleArea(const Pixmap& src, const Rect& area, int factor, const PixelTarget& dst, int x0, int y0) {
  if (factor < 1 || !dst.pixels) return Rect{};
  // The source pixels whose blocks fall inside the target, whole blocks only
  // where the target ends inside one: those are cut at its edge below.
  Rect in = area.intersect(src.bounds());
  if (in.empty()) return Rect{};
  const Rect out_all = Rect{x0 + in.left * factor, y0 + in.top * factor, x0 + in.right * factor,
                            y0 + in.bottom * factor}
                           .intersect(Rect{0, 0, dst.width, dst.height});
  if (out_all.empty()) return Rect{};
  // Back to source pixels, rounding outwards (a block cut by the target's edge).
  auto src_of = [&](int t, int o) { return t - o >= 0 ? (t - o) / factor : -((o - t + factor - 1) / factor); };
  in = in.intersect(Rect{src_of(out_all.left, x0), src_of(out_all.top, y0), src_of(out_all.right - 1, x0) + 1,
                         src_of(out_all.bottom - 1, y0) + 1});
  const int n = in.width();
  // The first source column's block may start left of the target, the last end right of it.
  const int lead = out_all.left - (x0 + in.left * factor);
  const int width = out_all.width();
  std::vector<Pixel> wide;
  const bool direct = lead == 0 && n * factor == width;
  if (!direct) wide.resize(size_t(n) * size_t(factor));
  int y = out_all.top;
  for (int sy = in.top; sy < in.bottom && y < out_all.bottom; ++sy) {
    const Pixel* row = &src.pixels[size_t(sy) * size_t(src.width) + size_t(in.left)];
    const int block_top = y0 + sy * factor;
    const int last = std::min(out_all.bottom, block_top + factor);
    Pixel* first = dst.pixels + size_t(y) * dst.stride + size_t(out_all.left);
    if (direct) {
      WidenAny(row, n, factor, first);
    } else {
      WidenAny(row, n, factor, wide.data());
      std::memcpy(first, wide.data() + lead, size_t(width) * sizeof(Pixel));
    }
    // The rest of the block's rows are copies of its first.
    for (++y; y < last; ++y) {
      std::memcpy(dst.pixels + size_t(y) * dst.stride + size_t(out_all.left), first, size_t(width) * sizeof(Pixel));
    }
  }
  return out_all;
}

}  // namespace plat::sdl
