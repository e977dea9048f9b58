#pragma once
// The tests' clock: time moves only when a test or a wait moves it.
#include "platform/core/clock.h"

namespace plat {

class VirtualClock : public Clock {
 public:
  Millis now() const override { return now_; }
  void sleep_until(Millis t) override {
    if (t > now_) now_ = t;
  }
  void set(Millis t) { now_ = t; }

 private:
  Millis now_ = 0;
};

}  // namespace plat
