// Timers on the virtual clock, and the error report that may open meanwhile.
#include <gtest/gtest.h>

#include "tests/common/test_forms.h"

using namespace testkit;

namespace {

// Checks when timers tick by moving a hand-driven clock and comparing the recorded times with the
// expected ones. The fixture shows one room as the main form, and its timers start out disabled so
// that a test chooses the moment the interval begins. A test enables a timer, advances the driver
// and reads the ticks, which the handler stamps with the driver's time at the moment it runs.
class TimerTest : public ToolkitTest {
 protected:
  void SetUp() override {
    room = MakeForm("TRoom", RoomDefinition("Room", "TRoom"), &log);
    Application->ShowMainForm();
  }
  // A new timer is already enabled, as the hidden-window test relies on, so it is switched off
  // before the interval is set. The handler keeps the bare pointer, so the vector must live as
  // long as the timer can tick.
  TTimer* MakeTimer(int interval, std::vector<plat::Millis>* ticks) {
    auto* t = new TTimer(room);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->OnTimer.Set([this, ticks](TObject*) { ticks->push_back(driver.now()); });
    return t;
  }
  TTestForm* room = nullptr;
  Log log;
};

TEST_F(TimerTest, EveryTickComesAtItsExactDueTime) {
  std::vector<plat::Millis> ticks;
  TTimer* t = MakeTimer(200, &ticks);
  plat::Millis start = driver.now();
  t->SetEnabled(true);
  driver.advance(3200);
  // 3200 / 200 = 16, so a tick due exactly at the end of the advance still counts.
  ASSERT_EQ(ticks.size(), 16u);
  for (size_t i = 0; i < ticks.size(); ++i) EXPECT_EQ(ticks[i], start + 200 * plat::Millis(i + 1));
}

TEST_F(TimerTest, TwoTimersTickInTimeOrder) {
  std::vector<std::string> order;
  std::vector<plat::Millis> dummy;
  TTimer* slow = MakeTimer(300, &dummy);
  TTimer* fast = MakeTimer(200, &dummy);
  slow->OnTimer.Set([&](TObject*) { order.push_back("s" + std::to_string(driver.now())); });
  fast->OnTimer.Set([&](TObject*) { order.push_back("f" + std::to_string(driver.now())); });
  plat::Millis t0 = driver.now();
  slow->SetEnabled(true);
  fast->SetEnabled(true);
  driver.advance(600);
  auto at = [t0](char k, int ms) { return std::string(1, k) + std::to_string(t0 + ms); };
  // At 600 both are due. The slow timer, created and enabled first, is expected to go first.
  EXPECT_EQ(order, (std::vector<std::string>{at('f', 200), at('s', 300), at('f', 400), at('s', 600), at('f', 600)}));
}

TEST_F(TimerTest, EnablingAnEnabledTimerDoesNotRestartIt) {
  std::vector<plat::Millis> ticks;
  TTimer* t = MakeTimer(1000, &ticks);
  plat::Millis start = driver.now();
  t->SetEnabled(true);
  driver.advance(700);
  // A restart here would move the tick from 1000 to 1700, and the next 300 would bring none.
  t->SetEnabled(true);
  driver.advance(300);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0], start + 1000);
  // Switching off and on does restart the interval.
  t->SetEnabled(false);
  // Off from 1000 to 1500, so the next tick is due at 2500. Had the timer kept its old rhythm, it
  // would tick at 2000, within the 999.
  driver.advance(500);
  t->SetEnabled(true);
  driver.advance(999);
  EXPECT_EQ(ticks.size(), 1u);
  driver.advance(1);
  EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(TimerTest, IntervalZeroNeverTicks) {
  std::vector<plat::Millis> ticks;
  TTimer* t = MakeTimer(0, &ticks);
  t->SetEnabled(true);
  driver.advance(5000);
  EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, TimersTickWhileTheirWindowIsHidden) {
  TTestForm* other = MakeForm("TOther", RoomDefinition("Other", "TOther"), &log);
  std::vector<plat::Millis> ticks;
  auto* t = new TTimer(other);
  t->SetInterval(1930);
  t->OnTimer.Set([&](TObject*) { ticks.push_back(driver.now()); });
  ASSERT_FALSE(other->Visible());
  driver.advance(1930 * 3);
  EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, TicksGoOnWhileTheErrorReportIsOpen) {
  std::vector<plat::Millis> ticks;
  TTimer* t = MakeTimer(200, &ticks);
  t->SetEnabled(true);
  auto* fail = new TTimer(room);
  fail->SetInterval(100);
  fail->OnTimer.Set([&](TObject*) {
    // Must come before the throw, or the timer would fail again every 100 while the report is
    // open.
    fail->SetEnabled(false);
    throw EFOpenError("Datei x kann nicht geöffnet werden");
  });
  size_t during = 0;
  driver.on_modal = [&](plat::HeadlessDriver& d) {
    size_t before = ticks.size();
    // The player reads the box for a second before pressing OK.
    for (int i = 0; i < 10; ++i) d.advance(100);
    during = ticks.size() - before;
    d.press_ok();
  };
  driver.advance(150);
  ASSERT_EQ(Application->Reports.size(), 1u);
  // The report opens at 100 and stays until 1100, which takes in the ticks at 200, 400, 600, 800
  // and 1000.
  EXPECT_EQ(during, 5u);
}

}  // namespace

// A loop that falls behind its timers owes them nothing: each late timer
// ticks once when the loop comes back, then keeps its interval from there.
TEST_F(TimerTest, TicksThatFallBehindAreCoalescedNotQueued) {
  struct Case {
    const char* what;
    plat::Millis stall_at;  // tick after which the loop is held up
    plat::Millis stall;     // how long
    std::vector<plat::Millis> expected;
  };
  // In the first case the tick at 10 lasts until 45. The ticks due at 20, 30 and 40 become a
  // single one at 45, and the next follows at 55.
  const Case cases[] = {
      {"a handler slower than its interval", 10, 35, {10, 45, 55, 65, 75, 85, 95}},
      {"a loop held up for a second", 20, 1000, {10, 20, 1020, 1030, 1040}},
  };
  for (const Case& c : cases) {
    std::vector<plat::Millis> ticks;
    TTimer* t = MakeTimer(10, &ticks);
    const plat::Millis start = driver.now();
    t->OnTimer.Set([&](TObject*) {
      ticks.push_back(driver.now() - start);
      if (ticks.back() == c.stall_at) driver.clock().set(driver.now() + c.stall);
    });
    t->SetEnabled(true);
    driver.advance(c.expected.back() + 5);
    EXPECT_EQ(ticks, c.expected) << c.what;
    // The handler refers to this round's vector, so the timer must be gone before the next round
    // advances the clock.
    delete t;
  }
}
