#pragma once
// The headless backend: no window system; input is queued by whoever drives
// it, and a wait lets virtual time run on.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backends/compositor.h"
#include "platform/core/backend.h"
#include "platform/core/clock.h"

namespace plat {

class HeadlessBackend : public Backend {
 public:
  struct Window {
    WindowSetup setup;
    bool visible = false;
    int presents = 0;
    // What the window shows, while keep_presented is set: only the changed
    // rectangles of each present are taken, as a window system would.
    Pixmap presented;
    std::vector<Rect> changed;  // what the last present said had changed
  };

  void screen_size(int& w, int& h) override {
    w = screen_w;
    h = screen_h;
  }
  void create_window(WindowId id, const WindowSetup& setup) override {
    windows[id].setup = setup;
    ++windows_made;
    if (desktop) desktop->Create(id, setup);
  }
  void destroy_window(WindowId id) override {
    windows.erase(id);
    if (desktop) desktop->Destroy(id);
  }
  void set_title(WindowId id, const std::string& title) override { windows[id].setup.title = title; }
  void set_visible(WindowId id, bool v) override;
  void apply_stack(const std::vector<WindowId>& top_first, WindowId active) override {
    stack = top_first;
    focus = active;
    if (desktop) desktop->Stack(top_first);
  }
  void present(WindowId id, const Pixmap& image) override { present_changed(id, image, {image.bounds()}); }
  void present_changed(WindowId id, const Pixmap& image, const std::vector<Rect>& changed) override {
    Log("present " + std::to_string(id));
    Window& w = windows[id];
    ++w.presents;
    w.changed = changed;
    if (keep_presented) Show(w.presented, image, changed);
    if (desktop) desktop->Present(id, image, changed);
  }
  bool frames_needed() override { return frames; }
  void set_cursor(const CursorShape& shape) override { cursor = shape; }
  void poll(std::vector<InputEvent>& out) override {
    if (!queue.empty()) Log("input " + std::to_string(queue.size()));
    out.insert(out.end(), queue.begin(), queue.end());
    // What the window system answers comes with the next poll.
    queue = std::move(answers);
    answers.clear();
  }
  void wait(Millis until) override;


  int screen_w = 1024, screen_h = 768;
  std::map<WindowId, Window> windows;
  int windows_made = 0;
  std::vector<WindowId> stack;
  WindowId focus = 0;
  CursorShape cursor;
  std::vector<InputEvent> queue;
  // Keeps a copy of what each window last presented (tests that compare pictures).
  bool keep_presented = false;
  // Called when the loop has nothing to do (for instance inside a modal box).
  std::function<void()> on_idle;
  // While it says so (a box waits for its answer), a wait with on_idle set
  // never lets time run on by itself.
  std::function<bool()> holds_time;
  // Set: every window is also composed on this desktop, as the one-window presentation shows it.
  Compositor* desktop = nullptr;
  // The toolkit draws caption frames, as where no window manager runs.
  bool frames = false;
  // As a window system without backing store: a window hidden exposes the
  // shown ones, whose Expose comes a poll later.
  bool expose_uncovered = false;
  std::vector<InputEvent> answers;
  // While set, every poll that brought input, every present and every wait,
  // in order (tests append their own entries).
  bool log_calls = false;
  std::vector<std::string> calls;
  void Log(std::string entry) {
    if (log_calls) calls.push_back(std::move(entry));
  }

  // The clock time the idle loop waits for at most (-1: no limit), while on_idle runs.
  Millis idle_until = -1;

 private:
  static void Show(Pixmap& screen, const Pixmap& image, const std::vector<Rect>& changed);
};

}  // namespace plat
