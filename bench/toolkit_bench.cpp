// Launch-to-present time and idle CPU of a toolkit window with a 10 ms timer
// (its floor is bare_floor).
// Prints: present_ms=<ms since PRALO_BENCH_T0> cpu_percent=<% of one core>.
// "play N": the cost of N Plays of a long WAV beside copying its image.
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/bench_time.h"
#include <string>
#include <vector>

#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/extctrls.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/media/audio.h"
#include "platform/media/simple_sound.h"

namespace {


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
    auto image = plat::memory_bytes(wav);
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
  return Toolkit(idle);
}
