#pragma once
// What changed in a window's picture since it was last shown: a few
// rectangles that cover every changed pixel, so a present sends (and a
// scaled one scales) only those.
#include <cstddef>
#include <vector>

#include "platform/core/pixmap.h"

namespace plat {

// The smallest rectangle holding both (an empty one adds nothing).
Rect Union(const Rect& a, const Rect& b);

class Damage {
 public:
  // More than this many apart are joined into their bounding box: each one
  // costs a request to the window system.
  static constexpr size_t kMax = 8;
  // Clipped to `bounds`; overlapping or touching rectangles merge.
  void Add(const Rect& r, const Rect& bounds);
  void AddAll(const Rect& bounds) {
    rects_.clear();
    if (!bounds.empty()) rects_.push_back(bounds);
  }
  void Clear() { rects_.clear(); }
  bool Empty() const { return rects_.empty(); }
  const std::vector<Rect>& Rects() const { return rects_; }

 private:
  std::vector<Rect> rects_;
};

}  // namespace plat
