// The real game (SDL windows, the sound card opened as pralo opens it) with a
// driver inside that walks it to a room and measures there, for the figures
// that need a room reached or a timer watched:
//   game_driver melody SETTLE_S SECONDS  CPU while the melody loops in down1
//   game_driver film SETTLE_S SECONDS    CPU while the field film plays
//   game_driver blinker ROUNDS           lateness of the gate's 200 ms blinker
// The driver's steps are one-shot toolkit timers, so it wakes the loop only
// at its own steps. Run it in the game's data folder.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_time.h"
#include "platform/backends/sdl/sdl_backend.h"
#include "platform/core/clock.h"
#include "platform/media/audio.h"
#include "platform/toolkit/application.h"
#include "puzzles/Game1u3.h"
#include "puzzles/Game1u4.h"
#include "rooms/Fliegeru.h"
#include "rooms/Game1u1.h"
#include "shell/startup.h"

namespace {

int64_t MonoNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The game's clock counts whole milliseconds from an origin of its own; a
// timer's due time in nanoseconds needs that origin. It is found by waiting
// for the clock's next millisecond once.
int64_t ClockOriginNs() {
  const plat::Millis first = plat::clock().now();
  for (;;) {
    const int64_t ns = MonoNs();
    const plat::Millis ms = plat::clock().now();
    if (ms != first) return ns - ms * 1000000;
  }
}

// A one-shot step at AT ms after the driver started.
void At(double at_ms, std::function<void()> step) {
  auto* t = new TTimer(Application);
  t->SetInterval(std::max(1, int(at_ms)));
  t->OnTimer.Set([t, step = std::move(step)](TObject*) {
    t->SetEnabled(false);
    step();
  });
}

// Every tick of a timer with how late it came against its own due time.
struct TickWatch {
  TTimer* timer = nullptr;
  int64_t origin_ns = 0;
  plat::Millis expected = -1;
  std::vector<double> late_ms;

  void Attach(TTimer* t, int64_t origin) {
    timer = t;
    origin_ns = origin;
    auto inner = timer->OnTimer.fn;
    timer->OnTimer.Set([this, inner](TObject* sender) {
      if (expected >= 0) late_ms.push_back(double(MonoNs() - origin_ns - expected * 1000000) / 1e6);
      if (inner) inner(sender);
      Rearm();
    });
    Rearm();
  }
  // Called after anything that may start or move the timer.
  void Rearm() { expected = timer->Running() ? timer->NextDue() : -1; }
  void Print(const char* name) {
    std::sort(late_ms.begin(), late_ms.end());
    auto at = [&](double q) { return late_ms.empty() ? -1 : late_ms[size_t(q * double(late_ms.size() - 1))]; };
    std::printf("%s_ticks=%zu %s_late_p50_ms=%.3f %s_late_p99_ms=%.3f %s_late_max_ms=%.3f\n", name, late_ms.size(),
                name, at(0.5), name, at(0.99), name, at(1.0));
  }
};

// CPU of this process over a window of the run, as % of one core.
struct CpuWindow {
  double cpu0 = 0, t0 = 0;
  void Start() {
    cpu0 = CpuSeconds();
    t0 = RealtimeMs();
  }
  double Percent() const { return (CpuSeconds() - cpu0) / ((RealtimeMs() - t0) / 1000.0) * 100.0; }
};

template <class T>
T* Window(const char* name) {
  for (auto& [n, f] : RegisteredWindows())
    if (n == name) return dynamic_cast<T*>(f);
  std::fprintf(stderr, "game_driver: no window %s\n", name);
  std::exit(2);
}

void Finish() { Application->Terminate(); }

// The start room is up and settled by then.
constexpr double kWalkMs = 1500;

void DriveMelody(double settle_s, double seconds) {
  static CpuWindow cpu;
  static int restarts = 0;
  auto* down = Window<Tdown1>("down1");
  auto inner = down->Timer1->OnTimer.fn;
  down->Timer1->OnTimer.Set([down, inner](TObject* s) {
    const int before = down->sound->Position();
    inner(s);
    if (down->sound->Position() < before) ++restarts;
  });
  // The player's way: the gate (which silences the bird song), then down.
  At(kWalkMs, [down] {
    auto* start = Window<TBei_Brunnen_und_Tor>("Bei_Brunnen_und_Tor");
    start->Image3Click(start->Image3);
    auto* gate = Window<TTor>("Tor");
    gate->downClick(gate->down);
  });
  At(kWalkMs + settle_s * 1000, [] {
    cpu.Start();
    restarts = 0;
  });
  At(kWalkMs + (settle_s + seconds) * 1000, [down] {
    std::printf("cpu_percent=%.3f melody_ms=%d restarts=%d\n", cpu.Percent(), down->sound->TrackLength(1), restarts);
    Finish();
  });
}

void DriveFilm(double settle_s, double seconds) {
  static CpuWindow cpu;
  auto* field = Window<TFlieger>("Flieger");
  // The bird song stopped, so that only the film is measured.
  At(kWalkMs, [field] {
    Window<TBei_Brunnen_und_Tor>("Bei_Brunnen_und_Tor")->hgrund->Stop();
    field->Show();
    field->KugelHotspotClick(field->KugelHotspot);
  });
  At(kWalkMs + settle_s * 1000, [] { cpu.Start(); });
  At(kWalkMs + (settle_s + seconds) * 1000, [field] {
    std::printf("cpu_percent=%.3f film_ms=%d panel_shown=%d\n", cpu.Percent(), field->vplayer->Position(),
                int(field->screan->Visible()));
    Finish();
  });
}

// The fourth key starts the blinker for 16 ticks of 200 ms whatever the notes.
void DriveBlinker(int rounds, int64_t origin_ns) {
  static TickWatch blink, loop;
  auto* gate = Window<TTor>("Tor");
  blink.Attach(gate->blinker, origin_ns);
  loop.Attach(Window<Tdown1>("down1")->Timer1, origin_ns);
  At(kWalkMs, [] {
    auto* start = Window<TBei_Brunnen_und_Tor>("Bei_Brunnen_und_Tor");
    start->Image3Click(start->Image3);
  });
  constexpr double kRoundMs = 3600;
  for (int r = 0; r < rounds; ++r) {
    At(kWalkMs + 500 + r * kRoundMs, [gate] {
      gate->k4Click(gate->k4);
      blink.Rearm();
    });
  }
  At(kWalkMs + 500 + rounds * kRoundMs, [] {
    blink.Print("blinker");
    loop.Print("timer1");
    Finish();
  });
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : "game_driver";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode != "melody" && mode != "film" && mode != "blinker") {
    std::fprintf(stderr, "usage: game_driver melody|film SETTLE_S SECONDS | blinker ROUNDS\n");
    return 2;
  }
  plat::sdl::BackendOptions options;
  options.fit_width = 640;
  options.fit_height = 480;
  // PRALO_FULLSCREEN=1: the whole game in one fullscreen window, as the program shows it then.
  if (const char* f = std::getenv("PRALO_FULLSCREEN"); f && std::string(f) == "1")
    options.presentation = plat::sdl::Presentation::Fullscreen;
  std::string why;
  std::unique_ptr<plat::Backend> backend = plat::sdl::create_backend(options, &why);
  if (!backend) {
    std::fprintf(stderr, "game_driver: %s\n", why.c_str());
    return 1;
  }
  plat::set_backend(backend.get());
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  const int64_t origin_ns = ClockOriginNs();
  if (!BuildGame(ProgramPath())) return 1;
  const double a = argc > 2 ? std::atof(argv[2]) : 1, b = argc > 3 ? std::atof(argv[3]) : 10;
  if (mode == "melody") DriveMelody(a, b);
  if (mode == "film") DriveFilm(a, b);
  if (mode == "blinker") DriveBlinker(int(a), origin_ns);
  Application->Run();
  EndGame();
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  std::fflush(stdout);
  return 0;
}
