#pragma once
// What every floor program shares: a window, the sound card opened as the
// game opens it, and a loop that sleeps until its next deadline (the timeout
// rounded up, as the toolkit's loop does: truncating would skip the wait for
// the last millisecond of every period and spin there).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/bench_time.h"

namespace floor_bench {

constexpr int kRate = 44100;
constexpr int kDeviceFrames = 512;

struct Floor {
  SDL_Window* window = nullptr;
  SDL_AudioDeviceID audio = 0;
  double present_ms = -1;  // since the launcher's PRALO_BENCH_T0
};

// PAINT, if given, draws over the window's ground before it is shown.
inline SDL_Window* ShowWindow(const char* title, int w, int h, const std::function<void(SDL_Surface*)>& paint = {}) {
  SDL_Window* win = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_BORDERLESS);
  SDL_Surface* s = SDL_GetWindowSurface(win);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 90, 40));
  if (paint) paint(s);
  SDL_UpdateWindowSurface(win);
  return win;
}

// SMALL_FIRST shows a splash-sized window before the main one, as the
// splash does, painted by PAINT_SMALL if given.
inline Floor OpenFloor(int w = 640, int h = 480, bool small_first = false,
                       const std::function<void(SDL_Surface*)>& paint_small = {}) {
  // What the game's backend sets, so the floor is as quick as a bare SDL
  // window can be: no OpenGL, no compose tables read, no session bus started.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  Floor f;
  if (small_first) ShowWindow("small", 385, 269, paint_small);
  f.window = ShowWindow("floor", w, h);
  // A bare window waits for no sound card: the picture is out first.
  f.present_ms = LaunchMs();
  // Its thread costs CPU too.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  f.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (f.audio) SDL_PauseAudioDevice(f.audio, 0);
  return f;
}

inline void CloseFloor(Floor& f) {
  if (f.audio) SDL_CloseAudioDevice(f.audio);
  SDL_DestroyWindow(f.window);
  SDL_Quit();
}

struct LoopFigures {
  double cpu_percent = 0;
  long ticks = 0;
  std::vector<double> late_ms;  // each tick against its deadline
  double Late(double q) {
    if (late_ms.empty()) return -1;
    std::sort(late_ms.begin(), late_ms.end());
    return late_ms[size_t(q * double(late_ms.size() - 1))];
  }
  void Print(double present_ms) {
    std::printf("present_ms=%.2f cpu_percent=%.3f ticks=%ld late_p50_ms=%.3f late_p99_ms=%.3f late_max_ms=%.3f\n",
                present_ms, cpu_percent, ticks, Late(0.5), Late(0.99), Late(1.0));
  }
};

// Wakes every PERIOD_MS for SECONDS (or until asked to quit); TURN runs at each wake with the seconds
// since the start, EVENT for each window event.
inline LoopFigures RunLoop(double seconds, int period_ms, const std::function<void(double)>& turn = {},
                           const std::function<void(const SDL_Event&)>& event = {}) {
  using clock = std::chrono::steady_clock;
  LoopFigures out;
  const double cpu0 = CpuSeconds();
  const auto start = clock::now();
  const auto period = std::chrono::milliseconds(period_ms);
  auto next = start + period;
  for (;;) {
    auto now = clock::now();
    if (now - start > std::chrono::duration<double>(seconds)) break;
    const auto left_us = std::chrono::duration_cast<std::chrono::microseconds>(next - now).count();
    if (left_us > 0) SDL_WaitEventTimeout(nullptr, int((left_us + 999) / 1000));
    SDL_Event e;
    bool quit = false;
    while (SDL_PollEvent(&e)) {
      quit = quit || e.type == SDL_QUIT;  // SIGTERM from the bench script
      if (event) event(e);
    }
    if (quit) break;
    now = clock::now();
    if (now >= next) {
      out.late_ms.push_back(std::chrono::duration<double, std::milli>(now - next).count());
      ++out.ticks;
      next += period;
      if (next <= now) next = now + period;  // late ticks are coalesced, as the game's timers do
    }
    if (turn) turn(std::chrono::duration<double>(now - start).count());
  }
  out.cpu_percent = (CpuSeconds() - cpu0) / std::chrono::duration<double>(clock::now() - start).count() * 100.0;
  return out;
}

}  // namespace floor_bench
