/*
 * Lends out the generator in force, the built-in one unless another is installed; an installed one
 * is not owned.
 */
#include "platform/core/random.h"

#include <chrono>
#include <random>

namespace plat {
namespace {

class Generator : public Random {
 public:
  int below(int range) override {
    // Returns without drawing, so the engine's sequence does not advance.
    if (range <= 1) return 0;
    return std::uniform_int_distribution<int>(0, range - 1)(engine_);
  }
  void seed(uint64_t s) override { engine_.seed(s); }

 private:
  // Until randomize() or seed() is called, each run draws the same numbers.
  std::mt19937_64 engine_{0};
};

Generator& own() {
  static Generator g;
  return g;
}

Random* g_random = nullptr;

}  // namespace

Random& random() { return g_random ? *g_random : own(); }
void set_random(Random* r) { g_random = r; }

uint64_t time_of_day_seed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  // Milliseconds since midnight UTC, 0 to 86399999.
  return uint64_t(duration_cast<milliseconds>(now).count() % (24LL * 3600 * 1000));
}

void randomize() { random().seed(time_of_day_seed()); }

int FixedSequence::below(int range) {
  if (values_.empty() || range <= 0) return 0;
  const int v = values_[size_t(drawn_++) % values_.size()];
  // The second modulo lifts negative values: -1 with range 6 gives 5.
  return ((v % range) + range) % range;
}

}  // namespace plat
