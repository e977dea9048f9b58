// The floor of every launch and idle figure: a bare SDL window, the sound
// card opened as the game opens it, and a loop that wakes for a 10 ms
// deadline. Linked with SDL alone, so it loads what any SDL game must.
// Prints: present_ms=<ms since PRALO_BENCH_T0> cpu_percent=<% of one core>.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/bench_time.h"

namespace {


int Bare(double idle_s) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_BORDERLESS);
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 90, 40));
  SDL_UpdateWindowSurface(w);
  // The sound card opened the game's way, since its thread costs CPU too.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;
  const SDL_AudioDeviceID audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio) SDL_PauseAudioDevice(audio, 0);
  double present = LaunchMs();
  double cpu0 = CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  auto next = start + std::chrono::milliseconds(10);
  long ticks = 0;
  for (;;) {
    auto now = std::chrono::steady_clock::now();
    if (now - start > std::chrono::duration<double>(idle_s)) break;
    // Rounded up, as the toolkit's loop does: truncating would skip the wait
    // for the last millisecond of every period and spin there.
    const auto left_us = std::chrono::duration_cast<std::chrono::microseconds>(next - now).count();
    if (left_us > 0) SDL_WaitEventTimeout(nullptr, int((left_us + 999) / 1000));
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    if (std::chrono::steady_clock::now() >= next) {
      ++ticks;
      next += std::chrono::milliseconds(10);
    }
  }
  double cpu = (CpuSeconds() - cpu0) / idle_s * 100.0;
  std::printf("present_ms=%.2f cpu_percent=%.3f ticks=%ld\n", present, cpu, ticks);
  if (audio) SDL_CloseAudioDevice(audio);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return Bare(argc > 1 ? std::atof(argv[1]) : 5.0); }
