/*
 * Keeps a pointer to the installed backend and lends out a do-nothing one while it is null, so
 * callers of backend() need no null check. The pointer is not owned: the installer keeps the
 * object alive and calls set_backend(nullptr) before freeing it.
 */
#include "platform/core/backend.h"

namespace plat {
namespace {
Backend* g_backend = nullptr;

// Stands in until a real backend is installed: no windows, no input.
class NullBackend : public Backend {
 public:
  void screen_size(int& w, int& h) override { w = 1024; h = 768; }
  void create_window(WindowId, const WindowSetup&) override {}
  void destroy_window(WindowId) override {}
  void set_title(WindowId, const std::string&) override {}
  void set_visible(WindowId, bool) override {}
  void apply_stack(const std::vector<WindowId>&, WindowId) override {}
  void present(WindowId, const Pixmap&) override {}
  void set_cursor(const CursorShape&) override {}
  void poll(std::vector<InputEvent>&) override {}
  void wait(Millis) override {}
};
}  // namespace

Backend& backend() {
  static NullBackend null;
  return g_backend ? *g_backend : null;
}
void set_backend(Backend* b) { g_backend = b; }
}  // namespace plat
