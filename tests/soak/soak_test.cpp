// Seeded random play on the virtual clock: clicks and right clicks anywhere
// in the active window, the popup menu, waits of any length, every error
// report answered, the game started again whenever it was quit. After each
// step the toolkit and the backend must agree, one window must be active,
// and no wave sound may be left without its end. A second, shorter run plays
// with some data files broken, chosen by the seed.
// PRALO_SOAK_MINUTES (default 10), PRALO_SOAK_BROKEN_MINUTES (default 10) and
// PRALO_SOAK_SEED (default 1) set the runs; tools/soak.sh plays an hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <regex>
#include <set>

#include "platform/media/audio_log.h"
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

class SoakTest : public GateTest {
 protected:
  void SetUp() override {
    GateTest::SetUp();
    WriteFile("vogel.wav", Wav(22050 * 3));
    WriteFile("Video.avi", Film());
  }

  struct Figures {
    long clicks = 0, right_clicks = 0, menu_clicks = 0, reports = 0, games = 0, waits = 0;
    std::set<std::string> rooms;
  };

  // Starts a game; false when start-up ended with the last-resort report.
  bool NewGame(Figures& fig) {
    sounding_ = 0;
    plat::media::clear_audio_log();
    StandInsForMissingPictures();
    ++fig.games;
    if (StartGame("/usr/games/pralo")) return true;
    fig.reports += long(Application->Reports.size());
    return false;
  }

  // Random play until `end` on the virtual clock; false when a game could not start.
  bool PlayUntil(plat::Millis end, std::mt19937& rng, Figures& fig, long* peak, long* rss_after_first_minute) {
    auto below = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };
    while (driver.now() < end) {
      const int what = below(100);
      TForm* menu = Application->MenuWindow();
      TForm* active = Application->ActiveForm();
      const size_t reported = Application->Reports.size();
      if (menu && what < 30) {
        ++fig.menu_clicks;
        driver.click(menu, below(menu->ClientWidth()), below(menu->ClientHeight()));
      } else if (what < 60) {
        ++fig.clicks;
        driver.click(active, below(active->ClientWidth()), below(active->ClientHeight()));
      } else if (what < 70) {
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
      if (Application->ActiveForm()) fig.rooms.insert(Application->ActiveForm()->Name);
      EXPECT_NO_FATAL_FAILURE(CheckInvariants()) << "after " << driver.now() << " ms";
      if (HasFatalFailure() || testing::Test::HasFailure()) return true;
      if (peak) *peak = std::max(*peak, ResidentKb());
      if (rss_after_first_minute && !*rss_after_first_minute && driver.now() >= 60000) {
        *rss_after_first_minute = ResidentKb();
      }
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
};

TEST_F(SoakTest, RandomPlayKeepsTheGameWhole) {
  const plat::Millis minutes = EnvOr("PRALO_SOAK_MINUTES", 10);
  const unsigned seed = unsigned(EnvOr("PRALO_SOAK_SEED", 1));
  std::mt19937 rng(seed);
  Figures fig;
  ASSERT_TRUE(NewGame(fig));
  long rss_after_first_minute = 0, peak = ResidentKb();
  ASSERT_TRUE(PlayUntil(driver.now() + minutes * 60000, rng, fig, &peak, &rss_after_first_minute));
  const long rss_end = ResidentKb();
  std::printf("soak: seed %u, %lld min, %ld clicks, %ld right clicks, %ld menu clicks, %ld waits, %zu rooms, "
              "%ld reports answered, %ld games, resident %ld kB after the first minute, %ld kB at the end, "
              "peak %ld kB\n",
              seed, static_cast<long long>(minutes), fig.clicks, fig.right_clicks, fig.menu_clicks, fig.waits,
              fig.rooms.size(), fig.reports, fig.games, rss_after_first_minute, rss_end, peak);
  EXPECT_GT(fig.rooms.size(), 3u) << "the walk reached only a few rooms";
  // Flat after the first minute: what a walk keeps stays the same.
  if (rss_after_first_minute) {
    EXPECT_LT(rss_end - rss_after_first_minute, 16 * 1024);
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
TEST_F(BrokenFilesSoakTest, RandomPlayWithBrokenFilesKeepsTheGameWhole) {
  const long minutes = EnvOr("PRALO_SOAK_BROKEN_MINUTES", 10);
  const unsigned seed = unsigned(EnvOr("PRALO_SOAK_SEED", 1));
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
      // Only the melody below the gate, built before any room is shown, ends start-up.
      ASSERT_EQ(Application->Reports.size(), 1u);
      EXPECT_NE(Application->Reports[0].text.find("Ahgeez.mid"), std::string::npos) << Application->Reports[0].text;
      ++ended_start_ups;
      continue;
    }
    for (size_t i = 0; i < Application->Reports.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(CheckReport(Application->Reports[i]));
    }
    fig.reports += long(Application->Reports.size());
    PlayUntil(driver.now() + 60000, rng, fig, nullptr, nullptr);
    if (HasFailure()) break;
  }
  std::printf("soak with broken files: seed %u, %ld rounds, %zu damaged files, %ld clicks, %ld menu clicks, "
              "%ld waits, %zu rooms, %ld reports answered, %ld games, %ld start-ups ended by the melody\n",
              seed, minutes, ever_broken.size(), fig.clicks, fig.menu_clicks, fig.waits, fig.rooms.size(),
              fig.reports, fig.games, ended_start_ups);
  EXPECT_GT(fig.rooms.size(), 3u) << "the walk reached only a few rooms";
  EXPECT_GT(fig.reports, 0) << "no broken file was ever reported";
}

}  // namespace
