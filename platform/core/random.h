#pragma once
// The game's one source of chance, beside the clock: seeded from the time of
// day in the program, fixed by tests so that every scenario is repeatable.
#include <cstdint>
#include <vector>

namespace plat {

class Random {
 public:
  virtual ~Random() = default;
  // A whole number drawn uniformly from 0 .. range - 1 (range > 0).
  virtual int below(int range) = 0;
  // Seeds afresh; the program seeds from the time of day.
  virtual void seed(uint64_t s) = 0;
};

// The generator in force: the program's own until a test installs another.
Random& random();
void set_random(Random* r);  // nullptr restores the program's own

// Seeds the program's own generator from the time of day.
void randomize();
uint64_t time_of_day_seed();

// For tests: hands out the given numbers in turn (each taken modulo the range),
// then starts over; seeding changes nothing.
class FixedSequence : public Random {
 public:
  explicit FixedSequence(std::vector<int> values) : values_(std::move(values)) {}
  int below(int range) override;
  void seed(uint64_t) override {}
  int drawn() const { return drawn_; }

 private:
  std::vector<int> values_;
  int drawn_ = 0;
};

}  // namespace plat
