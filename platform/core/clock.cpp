/*
 * Holds the clock in force and the list of registered pumps. A loop asks next_pump_due how long it
 * may wait and calls run_pumps for the work of its turn.
 */
#include "platform/core/clock.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/core/turn_copy.h"

namespace plat {
namespace {

int64_t steady_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Clock* g_clock = nullptr;

std::vector<Pump*>& pumps() {
  static std::vector<Pump*> v;
  return v;
}

}  // namespace

SteadyClock::SteadyClock() : origin_ns_(steady_ns()) {}
Millis SteadyClock::now() const { return (steady_ns() - origin_ns_) / 1000000; }

void SteadyClock::sleep_until(Millis t) {
  const Millis now = this->now();
  if (t > now) std::this_thread::sleep_for(std::chrono::milliseconds(t - now));
}

Clock& clock() {
  static SteadyClock steady;
  return g_clock ? *g_clock : steady;
}

void set_clock(Clock* c) { g_clock = c; }

void add_pump(Pump* p) { pumps().push_back(p); }
void remove_pump(Pump* p) { std::erase(pumps(), p); }

void run_pumps(Millis now) {
  const TurnCopy<Pump*, 16> list(pumps());
  for (size_t i = 0; i < list.size(); ++i) {
    Pump* p = list[i];
    // An earlier pump of this turn may have removed, even destroyed, this one, so the live list
    // decides before the call. One added meanwhile is not in the copy and waits for the next turn.
    if (std::find(pumps().begin(), pumps().end(), p) != pumps().end()) p->pump(now);
  }
}

Millis next_pump_due(Millis now) {
  Millis best = -1;
  for (Pump* p : pumps()) {
    Millis t = p->next_due(now);
    // Negative answers mean none and are passed over: -1, 40 and 25 give 25.
    if (t >= 0 && (best < 0 || t < best)) best = t;
  }
  return best;
}

}  // namespace plat
