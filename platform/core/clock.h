#pragma once
// The one clock every timer and every media position reads.
#include <cstdint>

namespace plat {

using Millis = int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Millis now() const = 0;
  // Returns once the clock reads t or later: a real clock sleeps, a virtual
  // one moves on to t.
  virtual void sleep_until(Millis t) = 0;
};

class SteadyClock : public Clock {
 public:
  SteadyClock();
  Millis now() const override;
  void sleep_until(Millis t) override;

 private:
  int64_t origin_ns_;
};

// The clock in force; the steady clock until one is installed.
Clock& clock();
void set_clock(Clock* c);  // nullptr restores the steady clock

// Work the loop does at each turn besides messages: the mixer renders up to
// "now", films draw their next frame. next_due says when it wants the next turn.
class Pump {
 public:
  virtual ~Pump() = default;
  virtual void pump(Millis now) = 0;
  // The time of the next turn wanted, or -1 for none.
  virtual Millis next_due(Millis now) = 0;
};
void add_pump(Pump* p);
void remove_pump(Pump* p);
void run_pumps(Millis now);
Millis next_pump_due(Millis now);  // -1 for none

}  // namespace plat
