/*
 * Checks the program's random numbers: a seed fixes the sequence, a test can put its own generator
 * in place and take it out again, and the time-of-day seed stays below a day's milliseconds.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<int> Draw(int n, int range) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(plat::random().below(range));
  return out;
}

TEST(Random, TheSameSeedGivesTheSameNotesAndEveryNoteComesUp) {
  plat::random().seed(1234);
  const auto a = Draw(200, 7);
  plat::random().seed(1234);
  EXPECT_EQ(Draw(200, 7), a);
  EXPECT_EQ(std::set<int>(a.begin(), a.end()), (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
  plat::random().seed(1235);
  EXPECT_NE(Draw(200, 7), a);
}

TEST(Random, ATestFixesTheNumbersAndGetsTheProgramsGeneratorBack) {
  plat::FixedSequence fixed({3, 0, 8, -1});
  plat::set_random(&fixed);
  plat::randomize();  // seeding a fixed sequence changes nothing
  // Values are brought into 0 to 6: 8 becomes 1 and -1 becomes 6. The fifth draw starts over at 3.
  EXPECT_EQ(Draw(5, 7), (std::vector<int>{3, 0, 1, 6, 3}));
  EXPECT_EQ(fixed.drawn(), 5);
  // Must come before fixed goes out of scope, or the global generator would dangle.
  plat::set_random(nullptr);
  EXPECT_EQ(&plat::random(), &plat::random());
  EXPECT_NE(&plat::random(), static_cast<plat::Random*>(&fixed));
}

TEST(Random, TheTimeOfDaySeedStaysWithinADay) {
  EXPECT_LT(plat::time_of_day_seed(), 24ull * 3600 * 1000);
}

}  // namespace
