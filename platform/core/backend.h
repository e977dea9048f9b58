#pragma once
// What the toolkit needs of a window system. The toolkit owns the stacking and
// activation of its windows; a backend mirrors them and reports input.
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/pixmap.h"
#include "platform/core/window.h"

namespace plat {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual void screen_size(int& w, int& h) = 0;
  virtual void create_window(WindowId id, const WindowSetup& setup) = 0;
  virtual void destroy_window(WindowId id) = 0;
  virtual void set_title(WindowId id, const std::string& title) = 0;
  virtual void set_visible(WindowId id, bool visible) = 0;
  // The window a dialog belongs to, for its next showing (0: none).
  virtual void set_owner(WindowId id, WindowId owner) {}
  // The visible windows, top first, and the one with the input focus.
  virtual void apply_stack(const std::vector<WindowId>& top_first, WindowId active) = 0;
  virtual void present(WindowId id, const Pixmap& image) = 0;
  // Only `changed` (window pixels) differs from what the window shows now.
  virtual void present_changed(WindowId id, const Pixmap& image, const std::vector<Rect>& changed) {
    present(id, image);
  }
  virtual void set_cursor(const CursorShape& shape) = 0;
  virtual void set_icon(const Pixmap& icon) {}
  // Whether no window manager draws caption frames, so the toolkit draws
  // those of tool windows and dialogs into their pictures (and their windows
  // are made that much larger). Changes only with a Presentation event.
  virtual bool frames_needed() { return false; }
  // Appends what arrived since the last call; never blocks.
  virtual void poll(std::vector<InputEvent>& out) = 0;
  // Blocks until input arrives or `until` on the clock has come (-1: no limit).
  virtual void wait(Millis until) = 0;
};

Backend& backend();
void set_backend(Backend* b);

}  // namespace plat
