/*
 * Gathers changed areas into at most kMax rectangles that neither overlap nor touch, merging at
 * each Add.
 */
#include "platform/core/damage.h"

#include <algorithm>

namespace plat {

Rect Union(const Rect& a, const Rect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

namespace {

bool Touch(const Rect& a, const Rect& b) {
  // With <= a shared edge or corner counts too: a right of 10 meets a left of 10.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void Damage::Add(const Rect& r, const Rect& bounds) {
  Rect add = r.intersect(bounds);
  if (add.empty()) return;
  // A merge can make the rectangle touch others it did not before.
  for (size_t i = 0; i < rects_.size();) {
    if (Touch(rects_[i], add)) {
      add = Union(add, rects_[i]);
      rects_.erase(rects_.begin() + std::ptrdiff_t(i));
      i = 0;
    } else {
      ++i;
    }
  }
  rects_.push_back(add);
  // The ninth separate rectangle collapses the list into one, which may cover pixels that did not
  // change.
  if (rects_.size() > kMax) {
    Rect all;
    for (const Rect& x : rects_) all = Union(all, x);
    rects_.assign(1, all);
  }
}

}  // namespace plat
