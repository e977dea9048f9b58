// The counted timer: N ticks a run, a silent closing tick that re-arms, and a
// count that stays where it is when the timer is switched off from outside.
#include <gtest/gtest.h>

#include "controls/Timerit.h"
#include "controls/registry.h"
#include "tests/common/control_fixtures.h"

using namespace ctltest;

namespace {

// Runs the counted timer on the driver's simulated clock and checks what it raises at which
// millisecond. TimerDef writes a window with one stopped timer, Build loads it, and the handlers
// set in SetUp write each event to the log. Timeline computes the rows a full run should give, and
// Expect advances the clock through them, comparing log, remaining count and enabled state. Expect
// measures from the moment it is called, so the timer has to be enabled just before.
std::string TimerDef(int interval, int num_ticks, bool on_last_tick = true) {
  return Room("  object sounder: TTimerIterate\n    Enabled = False\n    Interval = " + std::to_string(interval) +
              "\n    NumTicks = " + std::to_string(num_ticks) + "\n    OnTimer = sounderTimer\n" +
              (on_last_tick ? "    OnLastTick = sounderLastTick\n" : "") + "  end\n");
}

// One row of the run's timeline: what is raised at that time and the count after it.
struct Row {
  // Counted from the start of the run, not from the clock's zero.
  plat::Millis at;
  std::string events;
  int left_after;
  bool enabled_after;
};

// The timeline of one full run with a freshly armed count N, enabled at 0.
std::vector<Row> Timeline(int n, int interval) {
  // For N = 3 and an interval of 1930 the rows are: 1930 "timer" with 2 left, 3860 "timer" with 1
  // left, 5790 "timer last1" with 0 left, and 7720 silent, with the count back at 3 and the timer
  // off.
  std::vector<Row> rows;
  for (int k = 1; k < n; ++k) rows.push_back({plat::Millis(k) * interval, "timer", n - k, true});
  // Left out for N = 0, where the silent closing row at one interval is the whole run.
  if (n >= 1) rows.push_back({plat::Millis(n) * interval, "timer last1", 0, true});
  rows.push_back({plat::Millis(n + 1) * interval, "", n, false});
  return rows;
}

class TimeritTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    RegisterGameControls();
    handlers["sounderTimer"] = testkit::Notify([this](TObject* s) {
      // The handlers compare the sender with the member, so a timer must be stored there by Build
      // before it ticks.
      EXPECT_EQ(s, timer);
      log("timer");
      // Read at each tick, so a test may set the flag before or after building the window.
      if (switch_off_in_tick) timer->SetEnabled(false);
    });
    handlers["sounderLastTick"] = HandlerRef::Make<TNotifyTickSig>([this](TObject* s, int tick) {
      EXPECT_EQ(s, timer);
      log("last" + std::to_string(tick));
    });
  }
  TTimerIterate* Build(int interval, int num_ticks) {
    // Replaces the pointer without deleting an earlier window. A test that builds several deletes
    // `room` itself.
    room = Make(TimerDef(interval, num_ticks));
    timer = dynamic_cast<TTimerIterate*>(room->FindComponent("sounder"));
    EXPECT_NE(timer, nullptr);
    return timer;
  }
  // Runs the timeline from now, checking nothing happens between its rows.
  void Expect(const std::vector<Row>& rows, const std::string& what) {
    plat::Millis start = driver.now();
    for (const Row& r : rows) {
      log.clear();
      // Stops one millisecond before the row is due. With rows at 100 and 200 this advances 99,
      // then 1, then 99 again, so an event that comes early is caught by the empty log.
      driver.advance(start + r.at - 1 - driver.now());
      EXPECT_EQ(log.joined(), "") << what << ": before " << r.at;
      driver.advance(1);
      EXPECT_EQ(log.joined(), r.events) << what << ": at " << r.at;
      EXPECT_EQ(timer->TicksLeft(), r.left_after) << what << ": at " << r.at;
      EXPECT_EQ(timer->Enabled(), r.enabled_after) << what << ": at " << r.at;
    }
  }
  TTestForm* room = nullptr;
  TTimerIterate* timer = nullptr;
  bool switch_off_in_tick = false;
};

TEST_F(TimeritTest, AFullRunFollowsItsTimelineAndTheNextRunRepeatsIt) {
  struct Case {
    int n, interval;
  } cases[] = {{3, 1930}, {1, 50}, {5, 200}};
  for (const auto& c : cases) {
    Build(c.interval, c.n);
    ASSERT_EQ(timer->TicksLeft(), c.n);
    // The second run starts without any new setting of the count, so it passes only if the closing
    // tick re-armed it.
    for (int run = 0; run < 2; ++run) {
      timer->SetEnabled(true);
      Expect(Timeline(c.n, c.interval), "N=" + std::to_string(c.n) + " run " + std::to_string(run));
    }
    log.clear();
    // Ten further intervals must stay silent, as the timer switched itself off.
    driver.advance(10 * c.interval);
    EXPECT_EQ(log.joined(), "");
    delete room;
  }
}

TEST_F(TimeritTest, ASphereClickSoundsThreeTimesAtItsTimes) {
  Build(1930, 3);
  std::vector<plat::Millis> at;
  // Takes the place of the logging handler and notes the clock instead.
  timer->OnTimer.Set([&](TObject*) { at.push_back(driver.now()); });
  // Moves the clock off its start, to show that the interval counts from the enabling.
  driver.advance(500);
  plat::Millis t0 = driver.now();
  timer->SetEnabled(true);
  driver.advance(10000);
  EXPECT_EQ(at, (std::vector<plat::Millis>{t0 + 1930, t0 + 3860, t0 + 5790}));
  EXPECT_FALSE(timer->Enabled());
  // The 10000 milliseconds also cover the closing tick at 7720, which puts the count back to 3.
  EXPECT_EQ(timer->TicksLeft(), 3);
}

TEST_F(TimeritTest, ItRunsWhileItsWindowIsHidden) {
  Build(100, 3);
  room->Hide();
  ASSERT_FALSE(room->Visible());
  timer->SetEnabled(true);
  Expect(Timeline(3, 100), "hidden");
}

TEST_F(TimeritTest, ZeroTicksGiveOneSilentTickPerActivation) {
  Build(100, 0);
  for (int i = 0; i < 3; ++i) {
    timer->SetEnabled(true);
    // With N = 0 the timeline is one row: at 100 nothing is raised and the timer goes off.
    Expect(Timeline(0, 100), "activation " + std::to_string(i));
  }
  // A timer whose count was never set behaves alike.
  TTimerIterate bare(room);
  int ticks = 0;
  bare.OnTimer.Set([&](TObject*) { ++ticks; });
  bare.SetInterval(100);
  driver.advance(99);
  // This timer was not switched on by the test, so it must be enabled from its creation and still
  // run at 99.
  EXPECT_TRUE(bare.Enabled());
  driver.advance(1);
  EXPECT_FALSE(bare.Enabled());
  driver.advance(1000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimeritTest, TheGateDelayGivesOneTickPerActivationAndUsesOneCountEach) {
  // Each tick now switches the timer off from inside its handler, so the run never reaches the
  // closing tick that would re-arm the count.
  switch_off_in_tick = true;
  Build(4000, 99999);
  for (int k = 1; k <= 4; ++k) {
    log.clear();
    plat::Millis t0 = driver.now();
    timer->SetEnabled(true);
    driver.advance(3999);
    EXPECT_EQ(log.joined(), "") << "activation " << k;
    driver.advance(1);
    EXPECT_EQ(log.joined(), "timer") << "activation " << k;
    EXPECT_EQ(driver.now() - t0, 4000);
    EXPECT_FALSE(timer->Enabled());
    // The count is kept between activations: 99998 after the first, 99995 after the fourth.
    EXPECT_EQ(timer->TicksLeft(), 99999 - k);
    driver.advance(20000);
    EXPECT_EQ(log.joined(), "timer");
  }
  EXPECT_EQ(timer->NumTicks(), 99999);
}

TEST_F(TimeritTest, EnablingAgainWhileItRunsChangesNothing) {
  Build(100, 3);
  timer->SetEnabled(true);
  std::vector<Row> rows = Timeline(3, 100);
  // Re-enable between every pair of rows, also in the silent last interval.
  plat::Millis start = driver.now();
  for (const Row& r : rows) {
    log.clear();
    // Enables the timer again 50 milliseconds before each row is due. If that restarted the
    // interval, the tick would come 50 late and the checks below would fail.
    driver.advance(start + r.at - 50 - driver.now());
    timer->SetEnabled(true);
    driver.advance(49);
    EXPECT_EQ(log.joined(), "");
    driver.advance(1);
    EXPECT_EQ(log.joined(), r.events) << r.at;
    EXPECT_EQ(timer->TicksLeft(), r.left_after) << r.at;
  }
  // Switched off by itself, the next enabling gives three more.
  timer->SetEnabled(true);
  Expect(rows, "second run");
}

TEST_F(TimeritTest, SwitchedOffAfterTwoTicksItResumesWithTheLastOne) {
  Build(100, 3);
  timer->SetEnabled(true);
  // Ticks came at 100 and 200, and the third is half way when the timer is stopped.
  driver.advance(250);
  EXPECT_EQ(log.joined(), "timer timer");
  timer->SetEnabled(false);
  EXPECT_EQ(timer->TicksLeft(), 1);
  log.clear();
  driver.advance(1000);
  EXPECT_EQ(log.joined(), "");
  EXPECT_EQ(timer->TicksLeft(), 1);
  timer->SetEnabled(true);
  // The rest of a run of three from its third tick on.
  std::vector<Row> rest = Timeline(3, 100);
  // Drops the two ticks already raised, leaving the rows at 300 and 400. Moved back by 200 they
  // fall at 100 and 200 after the resumption, so the half interval that had passed does not count.
  rest.erase(rest.begin(), rest.begin() + 2);
  for (Row& r : rest) r.at -= 200;
  Expect(rest, "resumed");
  timer->SetEnabled(true);
  Expect(Timeline(3, 100), "next run");
}

TEST_F(TimeritTest, WritingNumTicksWhileRunningRestartsTheCountNotTheInterval) {
  Build(100, 3);
  plat::Millis t0 = driver.now();
  timer->SetEnabled(true);
  driver.advance(150);
  EXPECT_EQ(timer->TicksLeft(), 2);
  // The tick at 100 left 2, and the write sets the count to 2 afresh, so two ticks are still to
  // come.
  timer->SetNumTicks(2);
  EXPECT_EQ(timer->TicksLeft(), 2);
  EXPECT_TRUE(timer->Enabled());
  std::vector<plat::Millis> at;
  timer->OnTimer.Set([&](TObject*) { at.push_back(driver.now() - t0); });
  driver.advance(50);  // the tick stays due at 200
  EXPECT_EQ(at, (std::vector<plat::Millis>{200}));
  EXPECT_EQ(timer->TicksLeft(), 1);
  timer->SetNumTicks(4);  // once more, now with a larger count
  // Four more ticks follow at 300 to 600, and the closing one at 700 stops the timer and sets the
  // count to 4.
  driver.advance(1000);
  EXPECT_EQ(at, (std::vector<plat::Millis>{200, 300, 400, 500, 600}));
  EXPECT_EQ(timer->TicksLeft(), 4);
  EXPECT_FALSE(timer->Enabled());
  // The write does not switch a stopped timer on.
  timer->SetNumTicks(1);
  driver.advance(1000);
  EXPECT_EQ(at.size(), 5u);
}

TEST_F(TimeritTest, ANegativeCountEndsTheRunAtOnceLikeZero) {
  Build(100, -2);
  timer->SetEnabled(true);
  driver.advance(100);
  EXPECT_FALSE(timer->Enabled());
  EXPECT_EQ(log.joined(), "");
  // The single tick is the closing one, which leaves the count at NumTicks, negative as it is.
  EXPECT_EQ(timer->TicksLeft(), -2);
}

TEST_F(TimeritTest, RoundTripsThroughAWindowDefinitionWithTheCountAlwaysStored) {
  // Includes 0 to show that the count is stored even then.
  for (int n : {0, 3, 99999}) {
    Build(4000, n);
    std::string text = TWriter::WriteRootComponent(room);
    size_t at = text.find("object sounder: TTimerIterate");
    ASSERT_NE(at, std::string::npos) << text;
    std::vector<size_t> order;
    // OnTimer is expected before NumTicks, although TimerDef writes them the other way round.
    for (std::string p : {std::string("Enabled = False"), std::string("Interval = 4000"),
                          std::string("OnTimer = sounderTimer"), "NumTicks = " + std::to_string(n),
                          std::string("OnLastTick = sounderLastTick")}) {
      order.push_back(text.find(p, at));
      EXPECT_NE(order.back(), std::string::npos) << p << "\n" << text;
    }
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << text;
    delete room;
    room = Make(text);
    timer = dynamic_cast<TTimerIterate*>(room->FindComponent("sounder"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->NumTicks(), n);
    // Loading also arms the count, so the timer is ready for a run without a further write.
    EXPECT_EQ(timer->TicksLeft(), n);
    EXPECT_EQ(timer->Interval(), 4000);
    EXPECT_FALSE(timer->Enabled());
    EXPECT_EQ(TWriter::WriteRootComponent(room), text);
    delete room;
  }
}

}  // namespace
