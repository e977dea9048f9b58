#include "platform/backends/headless/headless.h"

#include <algorithm>

namespace plat {

void HeadlessBackend::Show(Pixmap& screen, const Pixmap& image, const std::vector<Rect>& changed) {
  // A window of another size starts out black, as a new one would.
  if (screen.width != image.width || screen.height != image.height) screen = Pixmap(image.width, image.height);
  for (const Rect& c : changed) {
    const Rect r = c.intersect(image.bounds());
    for (int y = r.top; y < r.bottom; ++y) {
      std::copy_n(&image.pixels[size_t(y) * size_t(image.width) + size_t(r.left)], r.width(),
                  &screen.pixels[size_t(y) * size_t(screen.width) + size_t(r.left)]);
    }
  }
}

void HeadlessBackend::set_visible(WindowId id, bool v) {
  windows[id].visible = v;
  if (desktop) desktop->SetVisible(id, v);
  if (v || !expose_uncovered) return;
  for (WindowId other : stack) {
    auto it = windows.find(other);
    if (other == id || it == windows.end() || !it->second.visible) continue;
    InputEvent expose;
    expose.type = InputType::Expose;
    expose.window = other;
    answers.push_back(expose);
  }
}

void HeadlessBackend::wait(Millis until) {
  Log("wait");
  if (on_idle) {
    const bool boxed = holds_time && holds_time();
    const Millis before = clock().now();
    idle_until = until;
    on_idle();
    idle_until = -1;
    // A hook that neither gave input nor let time run would leave the loop waiting for ever.
    if (boxed || !queue.empty() || !answers.empty() || clock().now() != before) return;
  }
  // Nothing drives this loop: time runs on to the next due moment.
  if (until >= 0) clock().sleep_until(until);
}

}  // namespace plat
