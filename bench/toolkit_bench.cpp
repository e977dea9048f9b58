// Launch-to-present time and idle CPU of a window with a 10 ms timer, for the
// toolkit ("toolkit") and for a bare SDL window and loop ("bare") as the floor.
// Prints: present_ms=<ms since PRALO_BENCH_T0> cpu_percent=<% of one core>.
// "play N": the cost of N Plays of a long WAV beside copying its image.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/toolkit/forms.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/media/audio.h"
#include "platform/media/simple_sound.h"

namespace {

double RealtimeMs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double LaunchMs() {
  const char* t0 = std::getenv("PRALO_BENCH_T0");
  return t0 ? RealtimeMs() - std::atof(t0) : -1;
}

int Bare(double idle_s) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_BORDERLESS);
  SDL_Surface* s = SDL_GetWindowSurface(w);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 90, 40));
  SDL_UpdateWindowSurface(w);
  // The sound card opened the game's way, since its thread costs CPU too.
  auto audio = plat::sdl::open_audio_output();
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
  audio.reset();
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

class TBenchForm : public TForm {
 public:
  explicit TBenchForm(TComponent* owner) : TForm(owner) { FromDefinition = false; }
};

int Toolkit(double idle_s) {
  auto backend = plat::sdl::create_backend();
  if (!backend) return 2;
  plat::set_backend(backend.get());
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  InitToolkit("bench");
  auto* f = new TBenchForm(Application);
  Application->MainForm = f;
  f->BorderStyle = bsNone;
  f->Position = poScreenCenter;
  f->SetBounds(0, 0, 640, 480);
  f->SetColor(TColor(0x285A28));
  double present = -1, cpu0 = 0;
  long ticks = 0;
  auto* t = new TTimer(f);
  t->SetInterval(10);
  auto start = std::chrono::steady_clock::now();
  t->OnTimer.Set([&](TObject*) {
    ++ticks;
    if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(idle_s)) Application->Terminate();
  });
  f->OnShow.Set([&](TObject*) {});
  Application->ShowMainForm();
  present = LaunchMs();
  cpu0 = CpuSeconds();
  start = std::chrono::steady_clock::now();
  while (!Application->Terminated()) Application->HandleMessage();
  double cpu = (CpuSeconds() - cpu0) / idle_s * 100.0;
  std::printf("present_ms=%.2f cpu_percent=%.3f ticks=%ld\n", present, cpu, ticks);
  DoneToolkit();
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  return 0;
}

// What a Play of a 60 s 22 kHz WAV costs on the user-interface thread, beside
// the copy of its image that a wave player makes anyway as the floor.
int Play(int rounds) {
  std::vector<uint8_t> wav(44 + 60 * 22050 * 2);
  auto put = [&](size_t at, const char* tag, uint32_t v) {
    std::memcpy(&wav[at], tag, 4);
    for (int i = 0; i < 4; ++i) wav[at + 4 + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, "RIFF", uint32_t(wav.size() - 8));
  std::memcpy(&wav[8], "WAVE", 4);
  put(12, "fmt ", 16);
  const uint8_t fmt[16] = {1, 0, 1, 0, 0x22, 0x56, 0, 0, 0x44, 0xAC, 0, 0, 2, 0, 16, 0};
  std::memcpy(&wav[20], fmt, 16);
  put(36, "data", uint32_t(wav.size() - 44));
  for (size_t i = 44; i < wav.size(); ++i) wav[i] = uint8_t(i * 7);
  auto us = [](auto t0) { return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count(); };
  for (int r = 0; r < rounds; ++r) {
    auto t0 = std::chrono::steady_clock::now();
    auto image = std::make_shared<const std::vector<uint8_t>>(wav);
    const double copy = us(t0);
    t0 = std::chrono::steady_clock::now();
    plat::media::snd_play_sound(image, plat::media::SND_ASYNC | plat::media::SND_MEMORY);
    const double play = us(t0);
    plat::media::snd_play_sound(nullptr, plat::media::SND_MEMORY);
    std::printf("copy_us=%.1f play_us=%.1f\n", copy, play);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string mode = argc > 1 ? argv[1] : "toolkit";
  double idle = argc > 2 ? std::atof(argv[2]) : 5.0;
  if (mode == "play") return Play(int(idle));
  return mode == "bare" ? Bare(idle) : Toolkit(idle);
}
