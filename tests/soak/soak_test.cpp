// Seeded random play on the virtual clock: clicks and right clicks anywhere
// in the active window, the popup menu, waits of any length, every error
// report answered, the game started again whenever it was quit. Now and then
// the player heads for what they have not tried yet: a click area of the
// window never clicked, or the way (as far as they have learnt it) to a
// window that has one; at the closed gate they sometimes enter its solution.
// So every window of the game is reached. After each step the toolkit and
// the backend must agree, one window must be active, and no wave sound may be
// left without its end. A second, shorter run plays with some data files
// broken, chosen by the seed.
// PRALO_SOAK_MINUTES (default 10) and PRALO_SOAK_BROKEN_MINUTES (default 10)
// set the runs; the test command plays seeds 1 to 3, and PRALO_SOAK_SEED
// plays another in their place (tools/soak.sh plays a range of them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>

#include "tests/common/audio_log.h"
#include "tests/common/damaged_files.h"
#include "tests/puzzles/gate_fixture.h"

using namespace gatetest;

namespace {

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * 4;
}

long EnvOr(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atol(v) : fallback;
}

// Every data file the game reads.
std::vector<std::string> DataFiles() {
  std::vector<std::string> files = {"vogel.wav", "bild1o.bmp", "Klick.wav", "open.wav",  "open.bmp", "close.wav",
                                    "close.bmp", "bild1c.bmp", "Ahgeez.mid", "Video.avi", "hut.wav",  "kugel.wav",
                                    "P.avi"};
  for (const char* l : kLetters) {
    files.push_back(std::string(l) + ".BMP");
    files.push_back(std::string(l) + ".WAV");
  }
  return files;
}

// The game's windows, as the registry names them, but the loading window.
std::set<std::string> GameWindows() {
  std::set<std::string> names;
  for (const auto& [name, form] : RegisteredWindows())
    if (name != "loading") names.insert(name);
  return names;
}

// A click area as the player sees it: a visible control with a click or a
// mouse-move handler, and the point nearest its centre that the window's
// hit-testing gives to it (none where others cover it whole).
struct Area {
  enum Kind { Click, Move, Close };  // Move: the pointer only goes there; Close: the window's close box
  std::string name;
  int x, y;
  Kind kind;
};

std::vector<Area> Areas(TForm* f) {
  std::vector<Area> out;
  auto walk = [&](auto&& self, TWinControl* parent, int ox, int oy) -> void {
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* c = parent->Controls(i);
      if (!c->Visible()) continue;
      const int x = ox + c->Left(), y = oy + c->Top();
      if (c->OnClick || c->OnMouseMove) {
        const int cx = x + c->Width() / 2, cy = y + c->Height() / 2;
        const int step = std::max(2, std::min(c->Width(), c->Height()) / 8);
        long best = -1;
        Area area{c->Name, 0, 0, c->OnClick ? Area::Click : Area::Move};
        for (int py = y; py < y + c->Height(); py += step)
          for (int px = x; px < x + c->Width(); px += step) {
            const long d = long(px - cx) * (px - cx) + long(py - cy) * (py - cy);
            if ((best < 0 || d < best) && f->ControlAtPos(px, py) == c) {
              best = d;
              area.x = px, area.y = py;
            }
          }
        if (best >= 0) out.push_back(area);
      }
      if (auto* w = dynamic_cast<TWinControl*>(c)) self(self, w, x, y);
    }
  };
  walk(walk, f, 0, 0);
  if (f->BorderStyle != bsNone) out.push_back({"(close box)", 0, 0, Area::Close});
  return out;
}

class SoakTest : public GateTest, public ::testing::WithParamInterface<unsigned> {
 protected:
  unsigned Seed() const { return unsigned(EnvOr("PRALO_SOAK_SEED", long(GetParam()))); }

  void SetUp() override {
    GateTest::SetUp();
    WriteFile("vogel.wav", Wav(22050 * 3));
    WriteFile("Video.avi", Film());
  }

  struct Figures {
    long clicks = 0, right_clicks = 0, menu_clicks = 0, reports = 0, games = 0, waits = 0, steered = 0,
         solutions = 0;
    std::set<std::string> rooms;
    plat::Millis tour = -1;  // when the last window was first reached
  };

  // Starts a game; false when start-up ended with the last-resort report.
  bool NewGame(Figures& fig) {
    sounding_ = 0;
    plat::media::clear_audio_log();
    ++fig.games;
    if (StartGame("/usr/games/pralo")) return true;
    fig.reports += long(Application->Reports.size());
    return false;
  }

  // Heads for what the player has not tried: an untried area here, or the
  // first step of the shortest known way to a window that has one, or else
  // an area that changed something here. False at a dead end.
  bool Steer(std::mt19937& rng, Figures& fig) {
    TForm* active = Application->ActiveForm();
    if (!active || Application->MenuWindow() || Application->ModalForm()) return false;
    const std::string here = active->Name;
    if (here == "Tor" && !Tor->down->Visible() && rng() % 3 == 0) {
      ++fig.solutions;
      Play({7, 2, 6, 1});
      if (Application && !Application->Terminated()) driver.advance(4100);
      return true;
    }
    const std::vector<Area> areas = Areas(active);
    std::map<std::string, std::string>& led_to = map_[here];
    std::vector<const Area*> untried;
    for (const Area& a : areas)
      if (!led_to.count(a.name)) untried.push_back(&a);
    open_[here] = !untried.empty();
    const Area* pick = untried.empty() ? nullptr : untried[rng() % untried.size()];
    if (!pick) pick = FirstStepToUntried(here, areas);
    if (!pick && rng() % 2) {
      // No known way on: what changed something here may open one (the LED
      // button below a gate that closed behind the player).
      std::vector<const Area*> changers;
      for (const Area& a : areas)
        if (led_to[a.name] == here) changers.push_back(&a);
      if (!changers.empty()) pick = changers[rng() % changers.size()];
    }
    if (!pick) {
      // The map has changed since it was learnt (a gate opened or closed):
      // the player learns it afresh.
      map_.clear();
      open_.clear();
      return false;
    }
    ++fig.steered;
    switch (pick->kind) {
      case Area::Click: driver.click(active, pick->x, pick->y); break;
      case Area::Move: driver.move(active, pick->x, pick->y); break;
      case Area::Close: driver.close_request(active); break;
    }
    // An area that ended the game ("Beenden") counts as tried, as if it led nowhere.
    const bool on = Application && !Application->Terminated() && Application->ActiveForm();
    led_to[pick->name] = on ? Application->ActiveForm()->Name : here;
    return true;
  }

  // Breadth first over the ways learnt so far.
  const Area* FirstStepToUntried(const std::string& here, const std::vector<Area>& areas) {
    std::map<std::string, std::string> first;  // window -> the area here that starts the way to it
    std::deque<std::string> queue;
    for (const Area& a : areas) {
      const std::string& to = map_[here][a.name];
      if (to != here && !first.count(to)) {
        first[to] = a.name;
        queue.push_back(to);
      }
    }
    while (!queue.empty()) {
      const std::string w = queue.front();
      queue.pop_front();
      if (open_[w]) {
        for (const Area& a : areas)
          if (a.name == first[w]) return &a;
      }
      for (const auto& [area, to] : map_[w])
        if (to != here && !first.count(to)) {
          first[to] = first[w];
          queue.push_back(to);
        }
    }
    return nullptr;
  }

  // Random play until `end` on the virtual clock; false when a game could not start.
  // `resident`, if given, gets the resident memory after each step.
  bool PlayUntil(plat::Millis end, std::mt19937& rng, Figures& fig,
                 std::vector<std::pair<plat::Millis, long>>* resident) {
    auto below = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };
    static const std::set<std::string> windows = GameWindows();
    while (driver.now() < end) {
      const int what = below(100);
      TForm* menu = Application->MenuWindow();
      TForm* active = Application->ActiveForm();
      const size_t reported = Application->Reports.size();
      if (what < 50 && Steer(rng, fig)) {
      } else if (menu && what < 65) {
        ++fig.menu_clicks;
        driver.click(menu, below(menu->ClientWidth()), below(menu->ClientHeight()));
      } else if (what < 80) {
        ++fig.clicks;
        driver.click(active, below(active->ClientWidth()), below(active->ClientHeight()));
      } else if (what < 85) {
        ++fig.right_clicks;
        driver.right_click(active, below(active->ClientWidth()), below(active->ClientHeight()));
      } else {
        ++fig.waits;
        driver.advance(below(rng() % 8 ? 2000 : 20000));
      }
      if (!Application || Application->Terminated()) {
        // "Beenden" was chosen: the player starts the game again.
        EndGame();
        if (!NewGame(fig)) return false;
        continue;
      }
      const size_t now_reported = Application->Reports.size() - std::min(reported, Application->Reports.size());
      fig.reports += long(now_reported);
      for (size_t i = Application->Reports.size() - now_reported; i < Application->Reports.size(); ++i) {
        EXPECT_NO_FATAL_FAILURE(CheckReport(Application->Reports[i])) << "after " << driver.now() << " ms";
      }
      EXPECT_LE(now_reported, 8u) << "reports pile up: " << Application->Reports.back().text;
      if (Application->ActiveForm() && windows.count(Application->ActiveForm()->Name)) {
        fig.rooms.insert(Application->ActiveForm()->Name);
        if (fig.tour < 0 && fig.rooms.size() == windows.size()) fig.tour = driver.now();
      }
      EXPECT_NO_FATAL_FAILURE(CheckInvariants()) << "after " << driver.now() << " ms";
      if (HasFatalFailure() || testing::Test::HasFailure()) return true;
      if (resident) resident->emplace_back(driver.now(), ResidentKb());
    }
    return true;
  }

  // With broken files, a report names what went wrong with a data file in
  // German; anything else (a device never opened, an error of our own) is a
  // fault of the game.
  virtual void CheckReport(const ErrorReport&) {}

  // The toolkit's stack is the bottom of what the backend shows; everything
  // the backend shows is in it; the active window is in the stack and has
  // the focus unless a box or menu has it, or it is a tool window the player
  // did not press on.
  void CheckInvariants() {
    const auto& b = driver.backend();
    const std::vector<TForm*>& stack = Application->Stack();
    ASSERT_GE(b.stack.size(), stack.size());
    for (size_t i = 0; i < stack.size(); ++i)
      ASSERT_EQ(b.stack[b.stack.size() - stack.size() + i], stack[i]->WindowId()) << i;
    std::set<plat::WindowId> shown(b.stack.begin(), b.stack.end()), visible;
    for (const auto& [id, w] : b.windows)
      if (w.visible) visible.insert(id);
    ASSERT_EQ(shown, visible);
    TForm* active = Application->ActiveForm();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(std::find(stack.begin(), stack.end(), active), stack.end());
    if (!Application->ModalForm()) {
      // The found notes shown by a pick-up, not pressed on, leave the keyboard with the room on top.
      const TForm* keyboard = active;
      if (active->Kind() == plat::WindowKind::ToolWindow && !Application->Windows().ActiveByPress()) {
        auto room = std::find_if(stack.begin(), stack.end(),
                                 [](TForm* f) { return f->Kind() != plat::WindowKind::ToolWindow; });
        if (room != stack.end()) keyboard = *room;
      }
      ASSERT_EQ(b.focus, keyboard->WindowId());
    }
    // One wave channel: at most one sound between its start and its end.
    for (const auto& e : plat::media::audio_log()) {
      if (e.kind == "sound-start") ++sounding_;
      if (e.kind == "sound-end" || e.kind == "sound-stop") --sounding_;
      ASSERT_GE(sounding_, 0) << e.kind << " " << e.file;
      ASSERT_LE(sounding_, 1) << e.kind << " " << e.file;
    }
    plat::media::clear_audio_log();
  }

  int sounding_ = 0;
  // What the player has learnt: for each window, where each of its areas led
  // ("" unknown), and whether it had untried areas when last seen.
  std::map<std::string, std::map<std::string, std::string>> map_;
  std::map<std::string, bool> open_;
};

TEST_P(SoakTest, RandomPlayKeepsTheGameWhole) {
  const plat::Millis minutes = EnvOr("PRALO_SOAK_MINUTES", 10);
  const unsigned seed = Seed();
  std::mt19937 rng(seed);
  Figures fig;
  ASSERT_TRUE(NewGame(fig));
  const plat::Millis start = driver.now();
  std::vector<std::pair<plat::Millis, long>> resident;
  ASSERT_TRUE(PlayUntil(start + minutes * 60000, rng, fig, &resident));
  const size_t windows = GameWindows().size();
  // What the game holds after the first full tour, in the first and the
  // second half of the rest: films and melodies come and go with their
  // modules, so readings swing between about 60 and 130 MB, and the second
  // half may be the first to have both modules at once (up to 35 MB more);
  // a leak raises the second half's peak further.
  const plat::Millis half = fig.tour < 0 ? -1 : (fig.tour + driver.now()) / 2;
  long first = 0, second = 0, peak = 0;
  for (const auto& [t, kb] : resident) {
    peak = std::max(peak, kb);
    if (fig.tour >= 0 && t >= fig.tour) (t < half ? first : second) = std::max(t < half ? first : second, kb);
  }
  std::printf("soak: seed %u, %lld min, %ld clicks (%ld steered, %ld solutions), %ld right clicks, %ld menu clicks, "
              "%ld waits, %zu of %zu windows (all after %lld s), %ld reports answered, %ld games, resident at most "
              "%ld kB, after the tour at most %ld kB in the first half and %ld kB in the second\n",
              seed, static_cast<long long>(minutes), fig.clicks + fig.steered, fig.steered, fig.solutions,
              fig.right_clicks, fig.menu_clicks, fig.waits, fig.rooms.size(), windows,
              static_cast<long long>(fig.tour < 0 ? -1 : (fig.tour - start) / 1000), fig.reports, fig.games, peak,
              first, second);
  std::set<std::string> missed;
  for (const std::string& w : GameWindows())
    if (!fig.rooms.count(w)) missed.insert(w);
  EXPECT_TRUE(missed.empty()) << "never reached: " << testing::PrintToString(missed);
  if (first > 0 && second > 0) {
    EXPECT_LT(second - first, 40 * 1024) << "memory grows after every window has been seen";
  }
}

class BrokenFilesSoakTest : public SoakTest {
 protected:
  void CheckReport(const ErrorReport& r) override {
    static const std::regex kDataFileReport(
        "(Datei (.+) kann nicht geöffnet werden|Bitmap ist ungültig|Die Datei (.+) wurde nicht gefunden|"
        "Das Dateiformat von (.+) wird nicht unterstützt|Die Datei (.+) ist beschädigt oder unvollständig)\\.");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(r.text, m, kDataFileReport)) << r.text;
    std::string named = m[2].matched ? m[2] : m[3].matched ? m[3] : m[4].matched ? m[4] : m[5];
    if (named.empty()) return;  // a picture's report names no file
    for (char& c : named) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(broken_.count(named)) << "a report about a good file: " << r.text;
  }
  std::set<std::string> broken_;  // lower case
};

// Rounds of a minute each, each with a few files broken as the seed chooses;
// every report is answered by a click on its OK button, sometimes after a
// while. The invariants above hold, every report is about a broken file, and
// reports never pile up.
TEST_P(BrokenFilesSoakTest, RandomPlayWithBrokenFilesKeepsTheGameWhole) {
  const long minutes = EnvOr("PRALO_SOAK_BROKEN_MINUTES", 10);
  const unsigned seed = Seed();
  std::mt19937 rng(seed);
  auto below = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    TForm* box = Application->ModalForm();
    if (below(4) == 0) d.advance(below(3000));  // timers tick under the box
    if (Application->ModalForm() != box) return;
    auto* ok = dynamic_cast<TControl*>(box->FindComponent("OK"));
    ASSERT_NE(ok, nullptr);
    d.click(box, ok->Left() + ok->Width() / 2, ok->Top() + ok->Height() / 2);
  };
  const std::vector<std::string> files = DataFiles();
  const testkit::Damage damages[] = {testkit::Damage::Missing, testkit::Damage::Empty, testkit::Damage::Truncated,
                                     testkit::Damage::Garbage, testkit::Damage::GarbageBody};
  Figures fig;
  long ended_start_ups = 0;
  std::set<std::string> ever_broken;
  for (long round = 0; round < minutes; ++round) {
    EndGame();
    SetUp();
    broken_.clear();
    for (int n = 2 + below(5); n > 0; --n) {
      const std::string file = files[size_t(below(int(files.size())))];
      // A melody that cannot open ends start-up; a round keeps it playable most of the time.
      const testkit::Damage d = file == "Ahgeez.mid" && below(4) ? testkit::Damage::Hollow : damages[below(5)];
      testkit::Spoil(file, d);
      std::string lower = file;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      broken_.insert(lower);
      ever_broken.insert(file + " " + testkit::Name(d));
    }
    if (!NewGame(fig)) {
      // Only the melody below the gate, built before any room is shown, ends
      // start-up; a broken splash film has been reported before it.
      ASSERT_GE(Application->Reports.size(), 1u);
      ASSERT_LE(Application->Reports.size(), 2u);
      EXPECT_NE(Application->Reports.back().text.find("Ahgeez.mid"), std::string::npos)
          << Application->Reports.back().text;
      if (Application->Reports.size() == 2) {
        EXPECT_NE(Application->Reports[0].text.find("P.avi"), std::string::npos) << Application->Reports[0].text;
      }
      ++ended_start_ups;
      continue;
    }
    for (size_t i = 0; i < Application->Reports.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(CheckReport(Application->Reports[i]));
    }
    fig.reports += long(Application->Reports.size());
    PlayUntil(driver.now() + 60000, rng, fig, nullptr);
    if (HasFailure()) break;
  }
  std::printf("soak with broken files: seed %u, %ld rounds, %zu damaged files, %ld clicks, %ld menu clicks, "
              "%ld waits, %zu rooms, %ld reports answered, %ld games, %ld start-ups ended by the melody\n",
              seed, minutes, ever_broken.size(), fig.clicks, fig.menu_clicks, fig.waits, fig.rooms.size(),
              fig.reports, fig.games, ended_start_ups);
  EXPECT_GT(fig.rooms.size(), 3u) << "the walk reached only a few rooms";
  EXPECT_GT(fig.reports, 0) << "no broken file was ever reported";
}

std::string SeedName(const ::testing::TestParamInfo<unsigned>& i) { return "seed" + std::to_string(i.param); }
INSTANTIATE_TEST_SUITE_P(Seeds, SoakTest, ::testing::Values(1u, 2u, 3u), SeedName);
INSTANTIATE_TEST_SUITE_P(Seeds, BrokenFilesSoakTest, ::testing::Values(1u, 2u, 3u), SeedName);

}  // namespace
