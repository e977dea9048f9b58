// Seeded random play on the virtual clock: clicks and right clicks anywhere
// in the active window, the popup menu, waits of any length, every error
// report answered, the game started again whenever it was quit. After each
// step the toolkit and the backend must agree, one window must be active,
// and no wave sound may be left without its end.
// PRALO_SOAK_MINUTES (default 10) and PRALO_SOAK_SEED (default 1) set the
// run; tools/soak.sh plays an hour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>

#include "platform/media/audio_log.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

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

class SoakTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    WriteFile("vogel.wav", Wav(22050 * 3));
  }

  // The toolkit's stack is the bottom of what the backend shows; everything
  // the backend shows is in it; the active window is in the stack and has
  // the focus unless a box or menu has it.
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
      ASSERT_EQ(b.focus, active->WindowId());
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
  auto below = [&](int n) { return int(rng() % unsigned(std::max(1, n))); };

  plat::media::clear_audio_log();
  Start();
  long clicks = 0, right_clicks = 0, menu_clicks = 0, reports = 0, games = 1, waits = 0;
  long rss_after_first_minute = 0, peak = ResidentKb();
  std::set<std::string> rooms;
  const plat::Millis end = driver.now() + minutes * 60000;
  while (driver.now() < end) {
    const int what = below(100);
    TForm* menu = Application->MenuWindow();
    TForm* active = Application->ActiveForm();
    const size_t reported = Application->Reports.size();
    if (menu && what < 30) {
      ++menu_clicks;
      driver.click(menu, below(menu->ClientWidth()), below(menu->ClientHeight()));
    } else if (what < 60) {
      ++clicks;
      driver.click(active, below(active->ClientWidth()), below(active->ClientHeight()));
    } else if (what < 70) {
      ++right_clicks;
      driver.right_click(active, below(active->ClientWidth()), below(active->ClientHeight()));
    } else {
      ++waits;
      driver.advance(below(rng() % 8 ? 2000 : 20000));
    }
    if (!Application || Application->Terminated()) {
      // "Beenden" was chosen: the player starts the game again.
      EndGame();
      sounding_ = 0;
      plat::media::clear_audio_log();
      StandInsForMissingPictures();
      ASSERT_NO_FATAL_FAILURE(Start());
      ++games;
      continue;
    }
    reports += long(Application->Reports.size() - std::min(reported, Application->Reports.size()));
    if (Application->ActiveForm()) rooms.insert(Application->ActiveForm()->Name);
    ASSERT_NO_FATAL_FAILURE(CheckInvariants()) << "after " << driver.now() << " ms";
    peak = std::max(peak, ResidentKb());
    if (!rss_after_first_minute && driver.now() >= 60000) rss_after_first_minute = ResidentKb();
  }
  const long rss_end = ResidentKb();
  std::printf("soak: seed %u, %lld min, %ld clicks, %ld right clicks, %ld menu clicks, %ld waits, %zu rooms, "
              "%ld reports answered, %ld games, resident %ld kB after the first minute, %ld kB at the end, "
              "peak %ld kB\n",
              seed, static_cast<long long>(minutes), clicks, right_clicks, menu_clicks, waits, rooms.size(), reports,
              games, rss_after_first_minute, rss_end, peak);
  EXPECT_GT(rooms.size(), 3u) << "the walk reached only a few rooms";
  // Flat after the first minute: what a walk keeps stays the same.
  if (rss_after_first_minute) {
    EXPECT_LT(rss_end - rss_after_first_minute, 16 * 1024);
  }
}

}  // namespace
