// Click -> next room presented, in process: the whole game on the SDL backend
// (run it beside the game's data files, under X), clicks handed to the
// toolkit's own hit-testing as the backend would, the time taken from the
// click's arrival (whatever the loop is doing then) to the target room's
// first present: the room entered, or for a way back the room it uncovers
// (shown at the window system's exposure). A player looks a while between
// clicks (PAUSE_MS, default 400), during which the loop is idle.
// Usage: room_bench [PAUSE_MS] [START_MS] [TOURS] [REST] [BUDGET] (START_MS: idle in
// the start room before the first click, default 1500; the bird song lasts
// 8 s; TOURS: how often, default 2; REST 0: no wait for the modules to rest
// at the end; BUDGET: rooms painted ahead, default the game's own).
// Prints one line a move: move=<room> visit=first|again|back ms=<ms>, then
// rss_start_mb=<resident before the first click> rss_melody_mb=<while the
// melody below the gate plays> rss_film_mb=<while the film in the field
// plays> rss_tour_mb=<after every window once> rss_end_mb=<back in the start
// room after the tour and the modules' rest> peak_rss_mb=<peak at the end>
// end_anon_mb, end_file_mb (of the last: the heap's, and files' and shared
// memory's).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/backends/sdl/sdl_backend.h"
#include "platform/media/audio.h"
#include "platform/media/module.h"
#include "platform/toolkit/application.h"
#include "platform/toolkit/form.h"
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
    Presented(id);
  }
  void present_changed(plat::WindowId id, const plat::Pixmap& image, const std::vector<plat::Rect>& changed) override {
    real_.present_changed(id, image, changed);
    Presented(id);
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
    watch_ = target ? target->WindowId() : 0;
    plat::InputEvent e;
    e.x = f->ScreenLeft() + x;
    e.y = f->ScreenTop() + y;
    e.window = f->WindowId();
    for (plat::InputType t : {plat::InputType::MouseMove, plat::InputType::MouseDown, plat::InputType::MouseUp}) {
      e.type = t;
      injected_.push_back(e);
    }
    presented_ = {};
    clicked_ = Clock::now();
  }
  bool delivered() const { return injected_.empty(); }
  void Presented(plat::WindowId id) {
    if (id == watch_ && presented_ == Clock::time_point{}) presented_ = Clock::now();
  }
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

enum class Kind { Forward, Back, Action, OpenPassage, CloseWindow, Melody, Film };

struct Move {
  Kind kind;
  const char* from;
  int x = 0, y = 0;
  const char* to = nullptr;  // the room entered, or the one a way back uncovers
};

const char* const S = "Bei_Brunnen_und_Tor";

Move F(const char* from, int x, int y, const char* to) { return {Kind::Forward, from, x, y, to}; }
Move B(const char* from, int x, int y, const char* to) { return {Kind::Back, from, x, y, to}; }

// Every one of the 24 windows, ways back to the start room from each part of
// the map; the melody and the film measured while they play.
const std::vector<Move> kTour = {
    F(S, 532, 332, "Brunnen"), B("Brunnen", 320, 455, S),
    F(S, 312, 260, "Tor"), {Kind::OpenPassage, "Tor"}, F("Tor", 316, 200, "down1"), {Kind::Melody, "down1"},
    F("down1", 308, 280, "down2"), F("down2", 388, 220, "down3"), F("down3", 320, 200, "underroom"),
    F("underroom", 464, 20, "underroom_up"), B("underroom_up", 320, 460, "underroom"),
    F("underroom", 232, 200, "UnderroomKugel"), B("UnderroomKugel", 320, 450, "underroom"),
    B("underroom", 320, 450, "down3"), B("down3", 320, 460, "down2"), B("down2", 320, 460, "down1"),
    B("down1", 320, 460, "Tor"), B("Tor", 320, 460, S),
    F(S, 20, 340, "Turm1"), F("Turm1", 247, 285, "Turm2"), F("Turm2", 324, 108, "Turm_oben"),
    F("Turm_oben", 24, 300, "sofa"), F("sofa", 624, 200, "tisch"), F("tisch", 620, 200, "sessel"),
    F("sessel", 620, 200, "schrank"), F("schrank", 624, 200, "regal"), F("regal", 608, 200, "Turm_oben"),
    F("Turm_oben", 436, 460, "Turm2"), B("Turm2", 320, 455, "Turm1"),
    F("Turm1", 16, 350, "schilder"), F("schilder", 24, 360, "hut"), F("hut", 348, 348, "hut_u"),
    F("hut_u", 356, 24, "hut_o"), B("hut_o", 348, 464, "hut_u"), B("hut_u", 320, 460, "hut"),
    F("hut", 16, 350, "Flieger"), {Kind::Film, "Flieger", 376, 330}, {Kind::Action, "Flieger", 300, 200},
    F("Flieger", 620, 400, "hut"), B("hut", 620, 360, "schilder"), B("schilder", 616, 360, "Turm1"),
    B("Turm1", 610, 370, S),
    F(S, 612, 340, "Trees"), F("Trees", 236, 384, "zettel"), {Kind::CloseWindow, "zettel"},
    B("Trees", 16, 300, S),
};

}  // namespace

int main(int argc, char** argv) {
  const int pause = argc > 1 ? std::atoi(argv[1]) : 400;
  const int start = argc > 2 ? std::atoi(argv[2]) : 1500;
  const int tours = argc > 3 ? std::atoi(argv[3]) : 2;
  const bool rest = argc > 4 ? std::atoi(argv[4]) != 0 : true;
  const int budget_rooms = argc > 5 ? std::atoi(argv[5]) : -1;
  // The game's own factor, as its option takes it.
  plat::sdl::BackendOptions options;
  if (const char* scale = std::getenv("PRALO_SCALE")) options.scale = std::atoi(scale);
  // PRALO_FULLSCREEN=1: the whole game in one fullscreen window, as the program shows it then.
  if (const char* f = std::getenv("PRALO_FULLSCREEN"); f && std::string(f) == "1")
    options.presentation = plat::sdl::Presentation::Fullscreen;
  options.fit_width = 640;
  options.fit_height = 480;
  auto sdl = plat::sdl::create_backend(options);
  if (!sdl) return 2;
  TimedBackend backend(*sdl);
  plat::set_backend(&backend);
  plat::media::Mixer::instance().set_sink(plat::sdl::open_audio_output());
  if (!StartGame(argv[0])) return 3;
  if (budget_rooms >= 0) Application->PaintAhead().SetBudget(size_t(budget_rooms) * 640 * 480 * 4);
  Idle(start);
  const double rss_start = StatusMb("VmRSS:");
  std::set<std::string> seen = {S};
  double rss_melody = -1, rss_film = -1, rss_tour = -1;
  for (int round = 0; round < tours; ++round) {
    for (const Move& m : kTour) {
      TForm* from = Named(m.from);
      if (m.kind == Kind::OpenPassage) {
        // The gate's puzzle solved: the way down stands open.
        if (auto* down = dynamic_cast<TControl*>(from->FindComponent("down"))) down->Show();
        continue;
      }
      if (m.kind == Kind::CloseWindow) {
        plat::InputEvent close;
        close.type = plat::InputType::Close;
        close.window = from->WindowId();
        Application->Dispatch(close);
        Idle(pause);
        continue;
      }
      if (m.kind == Kind::Melody) {
        Idle(700);
        if (round == 0) rss_melody = StatusMb("VmRSS:");
        continue;
      }
      if (Application->ActiveForm() != from) {
        std::fprintf(stderr, "not in %s but in %s\n", m.from,
                     Application->ActiveForm() ? Application->ActiveForm()->Name.c_str() : "none");
        return 4;
      }
      TForm* to = m.to ? Named(m.to) : nullptr;
      backend.click(from, m.x, m.y, to);
      Idle(pause);
      // On a loaded machine the loop may not have come to the click yet.
      for (int i = 0; i < 100 && (!backend.delivered() || (to && backend.ms() < 0)); ++i) Idle(50);
      if (m.kind == Kind::Film) {
        Idle(1000);
        if (round == 0) rss_film = StatusMb("VmRSS:");
      }
      if (!to) continue;
      const char* visit = m.kind == Kind::Back ? "back" : seen.insert(m.to).second ? "first" : "again";
      std::printf("move=%s visit=%s ms=%.3f\n", m.to, visit, backend.ms());
    }
    if (round == 0) rss_tour = StatusMb("VmRSS:");
  }
  // The player stays a while in the start room: what rests is let go.
  // The film in the field runs on unseen to its end (13 s) before it rests.
  if (rest) Idle(2 * plat::media::kModuleRest + 5000);
  // Which modules are still in the process.
  {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    std::set<std::string> mods;
    while (std::getline(maps, line)) {
      for (const char* m : {plat::media::kFilmModuleFile, plat::media::kMidiModuleFile}) {
        if (line.find(m) != std::string::npos) mods.insert(m);
      }
    }
    std::string list;
    for (const auto& m : mods) list += (list.empty() ? "" : ",") + m;
    std::printf("modules=%s\n", list.empty() ? "none" : list.c_str());
  }
  std::printf("rss_start_mb=%.1f rss_melody_mb=%.1f rss_film_mb=%.1f rss_tour_mb=%.1f rss_end_mb=%.1f peak_rss_mb=%.1f "
              "end_anon_mb=%.1f end_file_mb=%.1f\n",
              rss_start, rss_melody, rss_film, rss_tour, StatusMb("VmRSS:"), StatusMb("VmHWM:"), StatusMb("RssAnon:"),
              StatusMb("RssFile:") + StatusMb("RssShmem:"));
  EndGame();
  plat::media::Mixer::instance().set_sink(nullptr);
  plat::set_backend(nullptr);
  return 0;
}
