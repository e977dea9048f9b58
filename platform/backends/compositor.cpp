/*
 * Builds one desktop image from the pictures that windows present. Windows lie in a top-first
 * order, and changes to visibility, order or content add rectangles to a damage list, which
 * Compose and ComposeShown empty while repainting those areas only. ComposeShown can point
 * straight at a window's picture instead of copying it; the backdrop is then stale there, and
 * Picture catches up when the whole image is wanted.
 */
#include "platform/backends/compositor.h"

#include <algorithm>
#include <cstring>

namespace plat {

DesktopLayout FitDesktop(int out_w, int out_h, int desk_w, int desk_h) {
  DesktopLayout l;
  if (desk_w <= 0 || desk_h <= 0) return l;
  // Whole factors only: 1920 by 1080 for a 640 by 480 desktop gives min(3, 2) = 2, if
  // kMaxWindowScale allows it, and margins of 320 and 60. An output smaller than the desktop still
  // gets factor 1 at 0, 0, so the right and bottom are cut off.
  l.factor = std::clamp(std::min(out_w / desk_w, out_h / desk_h), 1, kMaxWindowScale);
  l.x = std::max(0, (out_w - desk_w * l.factor) / 2);
  l.y = std::max(0, (out_h - desk_h * l.factor) / 2);
  return l;
}

void Compositor::SetSize(int w, int h) {
  if (w == backdrop_.width && h == backdrop_.height) return;
  backdrop_ = Pixmap(w, h);
  DamageAll();
}

void Compositor::DamageAll() {
  // Rectangles from an earlier size must not survive a SetSize, because ComposeArea writes to the
  // backdrop without clipping.
  damage_.clear();
  unpainted_.clear();
  Damage(backdrop_.bounds());
}

void Compositor::Damage(const Rect& r) {
  Rect d = r.intersect(backdrop_.bounds());
  if (d.empty()) return;
  // Overlapping areas become one, so no pixel is composed twice.
  for (bool merged = true; merged;) {
    // The grown rectangle may now touch areas already passed over, so the search starts again
    // after each merge. With 0,0,10,10 listed, adding 5,5,20,20 leaves the single area 0,0,20,20.
    merged = false;
    for (auto it = damage_.begin(); it != damage_.end(); ++it) {
      if (!it->intersect(d).empty()) {
        d = Rect{std::min(d.left, it->left), std::min(d.top, it->top), std::max(d.right, it->right),
                 std::max(d.bottom, it->bottom)};
        damage_.erase(it);
        merged = true;
        break;
      }
    }
  }
  damage_.push_back(d);
}

// An id in use is destroyed first, which damages its place if it was visible. The new window
// enters order_ only through SetVisible, and a negative width or height counts as 0.
void Compositor::Create(WindowId id, const WindowSetup& setup) {
  Destroy(id);
  Win& w = windows_[id];
  w.rect = Rect{setup.x, setup.y, setup.x + std::max(0, setup.width), setup.y + std::max(0, setup.height)};
}

void Compositor::Destroy(WindowId id) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  if (it->second.visible) Damage(it->second.rect);
  std::erase(order_, id);
  windows_.erase(it);
}

void Compositor::SetVisible(WindowId id, bool visible) {
  auto it = windows_.find(id);
  if (it == windows_.end() || it->second.visible == visible) return;
  Win& w = it->second;
  w.visible = visible;
  // Asked before the id leaves order_: CoveredAbove stops at that id, and without it would also
  // count windows lying beneath.
  const bool hidden_beneath = !visible && CoveredAbove(id, w.rect);
  std::erase(order_, id);
  if (visible) {
    order_.insert(order_.begin(), id);
  } else {
    // A hidden window's picture is not kept: it is presented again when
    // shown. Its memory serves the next picture of that size, which then
    // needs no fresh pages.
    if (!w.image.empty()) spare_ = std::move(w.image);
    w.image = Pixmap();
  }
  // A room left behind under the one entered changes nothing on the screen.
  if (!hidden_beneath) Damage(w.rect);
}

// The picture must have exactly the window's size, since a smaller one would leave part of the
// rectangle unfilled. Pictures are copied without blending, so a covering one hides everything
// below.
bool Compositor::Covers(const Win& w, const Rect& area) {
  return !w.image.empty() && w.rect.width() == w.image.width && w.rect.height() == w.image.height &&
         w.rect.intersect(area) == area;
}

bool Compositor::CoveredAbove(WindowId id, const Rect& area) {
  for (WindowId above : order_) {
    if (above == id) return false;
    if (Covers(windows_[above], area)) return true;
  }
  return false;
}

void Compositor::Stack(const std::vector<WindowId>& top_first) {
  // The named visible windows come first, without duplicates, and the rest keep their relative
  // order below: order 1, 2, 3 with 3 named becomes 3, 1, 2. Only the overlaps of 3 with 1 and of
  // 3 with 2 are then damaged.
  std::vector<WindowId> order;
  for (WindowId id : top_first) {
    auto it = windows_.find(id);
    if (it != windows_.end() && it->second.visible && std::find(order.begin(), order.end(), id) == order.end())
      order.push_back(id);
  }
  for (WindowId id : order_) {
    if (std::find(order.begin(), order.end(), id) == order.end()) order.push_back(id);
  }
  if (order == order_) return;
  // Only where two windows changed places in the order does the picture change.
  std::map<WindowId, size_t> was;
  for (size_t i = 0; i < order_.size(); ++i) was[order_[i]] = i;
  for (size_t i = 0; i < order.size(); ++i) {
    for (size_t j = i + 1; j < order.size(); ++j) {
      if (was[order[i]] > was[order[j]]) Damage(windows_[order[i]].rect.intersect(windows_[order[j]].rect));
    }
  }
  order_ = std::move(order);
}

void Compositor::Present(WindowId id, const Pixmap& image, const std::vector<Rect>& changed) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  Win& w = it->second;
  // A size change, or the first picture after hiding, takes the whole image and ignores the list
  // of changes.
  if (w.image.width != image.width || w.image.height != image.height) {
    if (spare_.width == image.width && spare_.height == image.height) {
      // The copy below then fills the spare's pages in place.
      w.image = std::move(spare_);
      spare_ = Pixmap();
    }
    w.image = image;
    if (w.visible) Damage(w.rect);
    return;
  }
  // At an unchanged size only the listed areas are copied, so the caller must name each area that
  // differs from the last picture.
  for (const Rect& c : changed) {
    const Rect r = c.intersect(image.bounds());
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy_n(&image.pixels[size_t(y) * size_t(image.width) + size_t(r.left)], r.width(),
                  &w.image.pixels[size_t(y) * size_t(w.image.width) + size_t(r.left)]);
    }
    // From window to desktop coordinates: a change at 10,10,20,20 in a window at 100,50 damages
    // 110,60,120,70.
    if (w.visible) Damage(Rect{w.rect.left + r.left, w.rect.top + r.top, w.rect.left + r.right, w.rect.top + r.bottom});
  }
}

Rect Compositor::PlaceOf(WindowId id) const {
  auto it = windows_.find(id);
  return it == windows_.end() ? Rect{} : it->second.rect;
}

void Compositor::ComposeArea(const Rect& area) {
  // Only the topmost window covering the whole area and those above it show.
  size_t first = order_.size();
  bool covered = false;
  for (size_t i = 0; i < order_.size() && !covered; ++i) {
    if (Covers(windows_[order_[i]], area)) {
      first = i + 1;
      covered = true;
    }
  }
  if (!covered) {
    for (int y = area.top; y < area.bottom; ++y) {
      std::fill_n(&backdrop_.pixels[size_t(y) * size_t(backdrop_.width) + size_t(area.left)], area.width(), Pixel(0));
    }
  }
  // Runs from the covering window, or the bottom one if none covers, up to index 0, so higher
  // pictures overwrite lower ones.
  for (size_t i = first; i-- > 0;) {
    const Win& w = windows_[order_[i]];
    if (w.image.empty()) continue;
    const Rect shown = Rect{w.rect.left, w.rect.top, w.rect.left + w.image.width, w.rect.top + w.image.height}.intersect(area);
    for (int y = shown.top; y < shown.bottom; ++y) {
      const Pixel* in = &w.image.pixels[size_t(y - w.rect.top) * size_t(w.image.width) + size_t(shown.left - w.rect.left)];
      std::memcpy(&backdrop_.pixels[size_t(y) * size_t(backdrop_.width) + size_t(shown.left)], in,
                  size_t(shown.width()) * sizeof(Pixel));
    }
  }
}

std::vector<Rect> Compositor::Compose() {
  std::vector<Rect> done;
  done.swap(damage_);
  for (const Rect& r : done) ComposeArea(r);
  return done;
}

// The first window from the top that touches the area decides: it either covers all of it, or the
// area needs composing.
const Compositor::Win* Compositor::AloneIn(const Rect& area) {
  for (WindowId id : order_) {
    const Win& w = windows_[id];
    if (Covers(w, area)) return &w;
    if (!w.rect.intersect(area).empty()) return nullptr;
  }
  return nullptr;
}

// The entries point into window pictures or the backdrop, so they must be used before a later call
// changes, hides or destroys those. The last two values are the picture's place on the desktop.
std::vector<Compositor::Shown> Compositor::ComposeShown() {
  std::vector<Shown> shown;
  for (const Rect& r : damage_) {
    if (const Win* w = AloneIn(r)) {
      shown.push_back({r, &w->image, w->rect.left, w->rect.top});
      LeaveUnpainted(r);
    } else {
      ComposeArea(r);
      shown.push_back({r, &backdrop_, 0, 0});
    }
  }
  damage_.clear();
  return shown;
}

void Compositor::LeaveUnpainted(const Rect& r) {
  for (const Rect& u : unpainted_) {
    if (u.intersect(r) == r) return;  // a film's frames: the same area each time
  }
  // Many areas: painted now rather than kept track of.
  if (unpainted_.size() >= 16) Picture();
  unpainted_.push_back(r);
}

// Uses the windows as they are now, not as they were when the areas were noted. Damage still
// waiting for a Compose is not included.
const Pixmap& Compositor::Picture() {
  for (const Rect& r : unpainted_) ComposeArea(r);
  unpainted_.clear();
  return backdrop_;
}

}  // namespace plat
