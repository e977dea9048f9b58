// Click -> next room presented, in process: the whole game on the SDL backend
// (run it beside the game's data files, under X), clicks handed to the
// toolkit's own hit-testing as the backend would, the time taken from the
// click's arrival (whatever the loop is doing then) to the target room's
// first present. A player looks a while
// between clicks (PAUSE_MS, default 400), during which the loop is idle.
// Usage: room_bench [PAUSE_MS] [START_MS] (START_MS: idle in the start room
// before the first click, default 1500; the bird song lasts 8 s).
// Prints one line a move: move=<room> visit=first|again ms=<ms>, then
// rss_start_mb=<peak before the first click> rss_end_mb=<resident at the end>
// peak_rss_mb=<peak at the end>.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/media/audio.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/extctrls.h"
#include "shell/startup.h"

namespace {

using Clock = std::chrono::steady_clock;

// The SDL backend with clicks slipped into its input and presents timed.
class TimedBackend : public plat::Backend {
 public:
  explicit TimedBackend(plat::Backend& real) : real_(real) {}
  void screen_size(int& w, int& h) override { real_.screen_size(w, h); }
  void create_window(plat::WindowId id, const plat::WindowSetup& s) override { real_.create_window(id, s); }
  void destroy_window(plat::WindowId id) override { real_.destroy_window(id); }
  void set_title(plat::WindowId id, const std::string& t) override { real_.set_title(id, t); }
  void set_visible(plat::WindowId id, bool v) override { real_.set_visible(id, v); }
  void set_owner(plat::WindowId id, plat::WindowId o) override { real_.set_owner(id, o); }
  void apply_stack(const std::vector<plat::WindowId>& t, plat::WindowId a) override { real_.apply_stack(t, a); }
  void present(plat::WindowId id, const plat::Pixmap& image) override {
    real_.present(id, image);
    if (id == watch_ && presented_ == Clock::time_point{}) presented_ = Clock::now();
  }
  void set_cursor(const plat::CursorShape& c) override { real_.set_cursor(c); }
  void set_icon(const plat::Pixmap& i) override { real_.set_icon(i); }
  void poll(std::vector<plat::InputEvent>& out) override {
    real_.poll(out);
    if (injected_.empty()) return;
    out.insert(out.end(), injected_.begin(), injected_.end());
    injected_.clear();
  }
  void wait(plat::Millis until) override {
    if (!injected_.empty()) return;
    real_.wait(until);
  }

  // A click at window coordinates; the time runs from its arrival in the loop
  // to the first present of `target`.
  void click(TForm* f, int x, int y, TForm* target) {
    plat::InputEvent e;
    e.x = f->ScreenLeft() + x;
    e.y = f->ScreenTop() + y;
    e.window = f->WindowId();
    for (plat::InputType t : {plat::InputType::MouseMove, plat::InputType::MouseDown, plat::InputType::MouseUp}) {
      e.type = t;
      injected_.push_back(e);
    }
    watch_ = target->WindowId();
    presented_ = {};
    clicked_ = Clock::now();
  }
  bool delivered() const { return injected_.empty(); }
  double ms() const {
    if (presented_ == Clock::time_point{}) return -1;
    return std::chrono::duration<double, std::milli>(presented_ - clicked_).count();
  }

 private:
  plat::Backend& real_;
  std::vector<plat::InputEvent> injected_;
  plat::WindowId watch_ = 0;
  Clock::time_point clicked_, presented_;
};

double StatusMb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string k;
  while (in >> k) {
    if (k == key) {
      double kb = 0;
      in >> kb;
      return kb / 1024.0;
    }
    in.ignore(1 << 20, '\n');
  }
  return -1;
}

TForm* Named(const std::string& name) {
  for (const auto& [n, f] : RegisteredWindows()) {
    if (n == name) return f;
  }
  return nullptr;
}

// Runs the loop as the program does for a while.
void Idle(int ms) {
  TTimer* wake = new TTimer(Application);  // the loop sleeps for ever without a deadline
  wake->SetInterval(50);
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  while (Clock::now() < end && !Application->Terminated()) Application->HandleMessage();
  delete wake;
}

struct Move {
  const char* from;
  int x, y;
  const char* to;  // the room that comes up; nullptr for a way back
};

const char* const S = "Bei_Brunnen_und_Tor";

// Out to every part of the map and back, then the same once more.
const std::vector<Move> kTour = {
    {S, 532, 332, "Brunnen"},        {"Brunnen", 320, 455, nullptr}, {S, 312, 260, "Tor"},
    {"Tor", 320, 460, nullptr},      {S, 20, 340, "Turm1"},          {"Turm1", 247, 285, "Turm2"},
    {"Turm2", 324, 108, "Turm_oben"}, {"Turm_oben", 24, 300, "sofa"}, {"sofa", 624, 200, "tisch"},
    {"tisch", 620, 200, "sessel"},   {"sessel", 620, 200, "schrank"}, {"schrank", 624, 200, "regal"},
    {"regal", 608, 200, "Turm_oben"}, {"Turm_oben", 436, 460, "Turm2"}, {"Turm2", 320, 455, nullptr},
    {"Turm1", 16, 350, "schilder"},  {"schilder", 24, 360, "hut"},    {"hut", 348, 348, "hut_u"},
    {"hut_u", 356, 24, "hut_o"},     {"hut_o", 348, 464, nullptr},    {"hut_u", 320, 460, nullptr},
    {"hut", 16, 350, "Flieger"},     {"Flieger", 620, 400, "hut"},    {"hut", 620, 360, nullptr},
    {"schilder", 616, 360, nullptr}, {"Turm1", 610, 370, nullptr},    {S, 612, 340, "Trees"},
    {"Trees", 16, 300, nullptr},
};

}  // namespace

int main(int argc, char** argv) {
  const int pause = argc > 1 ? std::atoi(argv[1]) : 400;
  const int start = argc > 2 ? std::atoi(argv[2]) : 1500;
  auto sdl = plat::sdl::create_backend();
  if (!sdl) return 2;
  TimedBackend backend(*sdl);
  plat::set_backend(&backend);
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  if (!StartGame(argv[0])) return 3;
  Idle(start);
  const double rss_start = StatusMb("VmHWM:");
  std::set<std::string> seen = {S};
  for (int round = 0; round < 2; ++round) {
    for (const Move& m : kTour) {
      TForm* from = Named(m.from);
      if (Application->ActiveForm() != from) {
        std::fprintf(stderr, "not in %s\n", m.from);
        return 4;
      }
      TForm* to = m.to ? Named(m.to) : from;
      backend.click(from, m.x, m.y, to);
      Idle(pause);
      // On a loaded machine the loop may not have come to the click yet.
      for (int i = 0; i < 100 && (!backend.delivered() || (m.to && backend.ms() < 0)); ++i) Idle(50);
      if (!m.to) continue;
      const bool first = seen.insert(m.to).second;
      std::printf("move=%s visit=%s ms=%.3f\n", m.to, first ? "first" : "again", backend.ms());
    }
  }
  std::printf("rss_start_mb=%.1f rss_end_mb=%.1f peak_rss_mb=%.1f\n", rss_start, StatusMb("VmRSS:"),
              StatusMb("VmHWM:"));
  EndGame();
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  return 0;
}
