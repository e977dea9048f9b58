// Drives the SDL backend with the reports SDL gives under openbox and checks
// that a click keeps its place in the window as the toolkit hit-tests it:
// its screen position minus the window's last reported place. SDL reads a
// ConfigureNotify sent while a window still sat on the root only after the
// window manager framed it, and reports the frame's place twice over for a
// moment; a real move must still be followed.
// Prints one line per case; exit code 1 when any case fails.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"

using plat::InputEvent;
using plat::InputType;

namespace {

constexpr plat::WindowId kId = 1;

struct Probe {
  std::unique_ptr<plat::Backend> backend;
  SDL_Window* window = nullptr;
  int known_x = 0, known_y = 0;  // the place the toolkit was told

  // Takes everything the backend reports for a while; the clicks found are
  // given back as places inside the window, as the toolkit would see them.
  std::vector<SDL_Point> Drain(int ms) {
    std::vector<SDL_Point> clicks;
    for (Uint32 end = SDL_GetTicks() + Uint32(ms); !SDL_TICKS_PASSED(SDL_GetTicks(), end);) {
      std::vector<InputEvent> events;
      backend->poll(events);
      for (const InputEvent& e : events) {
        if (e.type == InputType::Moved && e.window == kId) {
          known_x = e.x;
          known_y = e.y;
        } else if (e.type == InputType::MouseDown) {
          clicks.push_back({e.x - known_x, e.y - known_y});
        }
      }
      SDL_Delay(10);
    }
    return clicks;
  }
};

void Push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event MoveReport(SDL_Window* w, int x, int y) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(w);
  e.window.event = SDL_WINDOWEVENT_MOVED;
  e.window.data1 = x;
  e.window.data2 = y;
  return e;
}

SDL_Event Press(SDL_Window* w, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = SDL_GetWindowID(w);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

}  // namespace

int main() {
  std::string why;
  Probe p;
  p.backend = plat::sdl::create_backend({.scale = 1}, &why);
  if (!p.backend) {
    std::fprintf(stderr, "kein Bildschirm: %s\n", why.c_str());
    return 1;
  }
  plat::WindowSetup setup;
  setup.title = "Probe";
  setup.x = p.known_x = 100;
  setup.y = p.known_y = 80;
  setup.width = 200;
  setup.height = 150;
  p.backend->create_window(kId, setup);
  p.backend->set_visible(kId, true);
  p.backend->present(kId, plat::Pixmap(200, 150));
  p.backend->apply_stack({kId}, kId);
  for (Uint32 id = 1; id < 64 && !p.window; ++id) {
    SDL_Window* w = SDL_GetWindowFromID(id);
    if (w && !std::strcmp(SDL_GetWindowTitle(w), "Probe")) p.window = w;
  }
  if (!p.window) {
    std::fprintf(stderr, "kein Fenster\n");
    return 1;
  }
  // Settled: the window manager has framed and placed it.
  p.Drain(1500);

  struct Case {
    const char* what;
    void (*act)(SDL_Window*);
  };
  const Case cases[] = {
      {"a late report of the frame's place counted twice",
       [](SDL_Window* w) {
         int x, y;
         SDL_GetWindowPosition(w, &x, &y);
         Push(MoveReport(w, 2 * x, 2 * y));
       }},
      {"a report of a place far off the screen",
       [](SDL_Window* w) { Push(MoveReport(w, -3000, 5000)); }},
      // From outside, as a window manager moves a window: SDL itself would
      // take its own move for granted and report none.
      {"a move from outside",
       [](SDL_Window*) { (void)!std::system("xdotool search --name '^Probe$' windowmove --sync %1 300 250"); }},
  };
  int failed = 0;
  for (const Case& c : cases) {
    c.act(p.window);
    Push(Press(p.window, 10, 20));
    std::vector<SDL_Point> clicks = p.Drain(1000);
    // A click pushed at once, then the same after the reports settled.
    Push(Press(p.window, 30, 40));
    std::vector<SDL_Point> later = p.Drain(300);
    int x, y;
    SDL_GetWindowPosition(p.window, &x, &y);
    const bool ok = clicks.size() == 1 && clicks[0].x == 10 && clicks[0].y == 20 && later.size() == 1 &&
                    later[0].x == 30 && later[0].y == 40 && p.known_x == x && p.known_y == y;
    std::printf("%s: %s (click at %d,%d, then %d,%d; told %d,%d, the window is at %d,%d)\n", ok ? "ok" : "FAIL", c.what,
                clicks.empty() ? -1 : clicks[0].x, clicks.empty() ? -1 : clicks[0].y, later.empty() ? -1 : later[0].x,
                later.empty() ? -1 : later[0].y, p.known_x, p.known_y, x, y);
    if (!ok) ++failed;
  }
  return failed ? 1 : 0;
}
