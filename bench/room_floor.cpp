// The floor of a room change: two bare SDL windows of a room's size at a
// whole factor, made with the game's hints, their pictures in SDL's window
// surfaces. Forward: the hidden, ready window shown, raised, given the focus
// and its full-window picture written (copied from a ready one of that size)
// and sent; back: the top window hidden and the uncovered one's picture
// written and sent again, as a window system without backing store wants.
// The time runs from the start of the move to the picture's arrival at the
// server.
// Usage: room_floor FACTOR MOVES (MOVES forward and MOVES back, in turn)
// Prints forward_ms=<median> back_ms=<median>.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Every pixel written, as a composed room would be.
void Paint(SDL_Window* w, Uint32 seed) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) row[x] = (Uint32(x) * 2654435761u) ^ (Uint32(y) * 40503u) ^ seed;
  }
  SDL_UnlockSurface(s);
}

// A full-window repaint at its cheapest: the ready picture copied in, row by row.
void Repaint(SDL_Window* w, const std::vector<Uint32>& picture) {
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, &picture[size_t(y) * size_t(s->w)], size_t(s->w) * 4);
  }
  SDL_UnlockSurface(s);
  SDL_UpdateWindowSurface(w);
}

// Handles what came; true once `want` was exposed.
bool Drain(SDL_Window* want) {
  bool exposed = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED && want &&
        e.window.windowID == SDL_GetWindowID(want))
      exposed = true;
  }
  return exposed;
}

}  // namespace

int main(int argc, char** argv) {
  const int s = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const int moves = argc > 2 ? std::atoi(argv[2]) : 40;
  // What the game's backend sets: no OpenGL, no compose tables, no bus.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 2;
  const int w = 640 * s, h = 480 * s;
  SDL_Window* below = SDL_CreateWindow("below", 0, 0, w, h, SDL_WINDOW_BORDERLESS);
  SDL_Window* top = SDL_CreateWindow("top", 0, 0, w, h, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
  Paint(below, 1);
  SDL_UpdateWindowSurface(below);
  Paint(top, 2);
  std::vector<Uint32> picture(size_t(w) * size_t(h));
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = Uint32(i * 2654435761u);
  std::vector<double> forward, back;
  for (int i = 0; i < moves; ++i) {
    SDL_Delay(20);
    Drain(nullptr);
    auto t0 = Clock::now();
    SDL_ShowWindow(top);
    SDL_RaiseWindow(top);
    SDL_SetWindowInputFocus(top);
    Repaint(top, picture);
    forward.push_back(Ms(t0, Clock::now()));
    SDL_Delay(20);
    Drain(nullptr);
    t0 = Clock::now();
    SDL_HideWindow(top);
    SDL_RaiseWindow(below);
    SDL_SetWindowInputFocus(below);
    // The uncovered window's exposure, then its picture again.
    for (int k = 0; k < 1000 && !Drain(below); ++k) SDL_WaitEventTimeout(nullptr, 1);
    Repaint(below, picture);
    back.push_back(Ms(t0, Clock::now()));
  }
  std::printf("forward_ms=%.3f back_ms=%.3f\n", Median(forward), Median(back));
  SDL_DestroyWindow(top);
  SDL_DestroyWindow(below);
  return 0;
}
