// Painting hidden rooms ahead while the loop is idle moves work only: a walk
// through every room gives the same window events, sounds, stacks and
// pictures with it as without it, also when its budget keeps next to nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "tests/common/audio_log.h"
#include "puzzles/Game1u3.h"
#include "puzzles/zettelu.h"
#include "rooms/Game1u1.h"
#include "shell/startup.h"
#include "tests/common/game_fixture.h"

using namespace gametest;

namespace {

const char* const S = "Bei_Brunnen_und_Tor";

enum class Act { Click, Move, OpenPassage, CloseWindow };

struct Step {
  Act act;
  const char* window;
  int x = 0, y = 0;
};

Step Click(const char* w, int x, int y) { return {Act::Click, w, x, y}; }
Step Move(const char* w, int x, int y) { return {Act::Move, w, x, y}; }

// Every room, the found notes window and the sphere's sounds, and rooms seen again.
const std::vector<Step> kWalk = {
    Move(S, 40, 20),  // the quit button comes up over the start room
    Move(S, 300, 200),
    Click(S, 532, 332), Click("Brunnen", 320, 455),
    Click(S, 312, 260), {Act::OpenPassage, "Tor"}, Click("Tor", 316, 200), Click("down1", 308, 280),
    Click("down2", 388, 220), Click("down3", 320, 200), Click("underroom", 464, 20),
    Click("underroom_up", 320, 460), Click("underroom", 232, 200), Click("UnderroomKugel", 320, 450),
    Click("underroom", 320, 450), Click("down3", 320, 460), Click("down2", 320, 460), Click("down1", 320, 460),
    Click("Tor", 320, 460),
    Click(S, 20, 340), Click("Turm1", 247, 285), Click("Turm2", 324, 108), Click("Turm_oben", 24, 300),
    Click("sofa", 624, 200), Click("tisch", 620, 200), Click("sessel", 620, 200), Click("schrank", 624, 200),
    Click("regal", 608, 200), Click("Turm_oben", 412, 300), Click("schale", 320, 460),
    Click("Turm_oben", 436, 460), Click("Turm2", 320, 455), Click("Turm1", 16, 350), Click("schilder", 24, 360),
    Click("hut", 348, 348), Click("hut_u", 356, 24), Click("hut_o", 348, 464), Click("hut_u", 320, 460),
    Click("hut", 16, 350), Click("Flieger", 620, 400), Click("hut", 620, 360), Click("schilder", 616, 360),
    Click("Turm1", 610, 370),
    Click(S, 612, 340), Click("Trees", 236, 384), {Act::CloseWindow, "zettel"}, Click("Trees", 16, 300),
    Move(S, 580, 20), Click(S, 580, 20), {Act::CloseWindow, "zettel"},
    Click(S, 532, 332), Click("Brunnen", 320, 455), Click(S, 312, 260), Click("Tor", 320, 460),
};

// What the player can tell after each step.
struct Seen {
  std::vector<std::string> events;  // window events and sounds, with times from the start
  std::vector<std::string> stack;
  std::vector<plat::Pixmap> pictures;  // what each window of the stack last presented, top first
  std::vector<int> presents;
  bool operator==(const Seen&) const = default;
};

class PrefetchTest : public GameTest {
 protected:
  void LogWindowEvents() {
    for (const auto& [name, f] : RegisteredWindows()) {
      for (auto [kind, ev] : {std::pair{"show", &f->OnShow}, std::pair{"hide", &f->OnHide},
                              std::pair{"activate", &f->OnActivate}, std::pair{"deactivate", &f->OnDeactivate}}) {
        auto inner = ev->fn;
        ev->fn = [this, kind, name = name, inner](TObject* sender) {
          log_.push_back(Stamp() + kind + " " + name);
          if (inner) inner(sender);
        };
      }
    }
  }
  std::string Stamp() const { return std::to_string(driver.now() - t0_) + " "; }

  std::vector<Seen> Walk(TPaintAhead::Mode mode, size_t budget) {
    log_.clear();
    plat::random().seed(20261216);  // the gate's notes fall the same in every walk
    plat::media::clear_audio_log();
    t0_ = driver.now();
    driver.backend().keep_presented = true;
    EXPECT_TRUE(BuildGame("/usr/games/pralo"));
    Application->PaintAhead().SetMode(mode);
    Application->PaintAhead().SetBudget(budget);
    LogWindowEvents();
    Application->ShowMainForm();
    Application->ProcessMessages();
    std::vector<Seen> seen;
    for (const Step& s : kWalk) {
      SCOPED_TRACE(std::string(s.window) + " " + std::to_string(s.x) + "," + std::to_string(s.y));
      TForm* f = Window(s.window);
      switch (s.act) {
        case Act::Click:
          EXPECT_EQ(driver.active(), f) << driver.active()->Name;
          driver.click(f, s.x, s.y);
          break;
        case Act::Move: driver.move(f, s.x, s.y); break;
        case Act::OpenPassage: Tor->down->Show(); break;
        case Act::CloseWindow: driver.close_request(f); break;
      }
      // The player looks a while before the next click: sounds, timers and idle turns.
      driver.advance(700);
      Seen now;
      now.events = log_;
      for (const auto& e : plat::media::audio_log()) now.events.push_back(std::to_string(e.t - t0_) + " " + e.kind + " " + e.file);
      now.stack = Stack();
      for (TForm* w : driver.stack()) {
        const auto& bw = driver.backend().windows.at(w->WindowId());
        now.pictures.push_back(bw.presented);
        now.presents.push_back(bw.presents);
      }
      seen.push_back(std::move(now));
    }
    EndGame();
    driver.backend().keep_presented = false;
    return seen;
  }

  std::vector<std::string> log_;
  plat::Millis t0_ = 0;
};

TEST_F(PrefetchTest, AWalkSeesTheSameWithThePrefetchOnEveryIdleTurnAsWithout) {
  const std::vector<Seen> plain = Walk(TPaintAhead::Mode::Off, 0);
  ASSERT_EQ(plain.size(), kWalk.size());
  // The walk does what it says: every room was on top at some step, with a picture.
  std::set<std::string> tops;
  for (const Seen& s : plain) {
    ASSERT_FALSE(s.stack.empty());
    tops.insert(s.stack.front());
    EXPECT_FALSE(s.pictures.front().empty()) << s.stack.front();
  }
  EXPECT_EQ(tops.size(), 25u);  // 24 rooms and the found notes window
  struct Run {
    const char* what;
    size_t budget;
  };
  for (const Run& r : {Run{"the usual budget", kPaintAheadBudget}, Run{"room for one window", 640 * 480 * 4},
                       Run{"every window", size_t(1) << 30}}) {
    SCOPED_TRACE(r.what);
    const std::vector<Seen> ahead = Walk(TPaintAhead::Mode::EveryIdleTurn, r.budget);
    ASSERT_EQ(ahead.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
      SCOPED_TRACE("after step " + std::to_string(i) + " in " + kWalk[i].window);
      EXPECT_EQ(ahead[i].stack, plain[i].stack);
      EXPECT_EQ(ahead[i].events, plain[i].events);
      EXPECT_EQ(ahead[i].presents, plain[i].presents);
      ASSERT_EQ(ahead[i].pictures.size(), plain[i].pictures.size());
      for (size_t k = 0; k < plain[i].pictures.size(); ++k) {
        EXPECT_TRUE(ahead[i].pictures[k].pixels == plain[i].pictures[k].pixels) << plain[i].stack[k];
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
