/*
 * Checks how changed rectangles are collected for redrawing: clipped to the window, merged when
 * they meet, and reduced to one bounding box when there are too many. Results are compared as
 * exact lists, so the order of the rectangles counts too.
 */
#include <gtest/gtest.h>

#include "platform/core/damage.h"

namespace {

using plat::Damage;
using plat::Rect;

const Rect kWindow{0, 0, 640, 480};

// Every pixel of every rectangle added is covered by the damage.
bool Covers(const Damage& d, const Rect& r) {
  // Goes pixel by pixel because several rectangles together may cover r when no single one does.
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      bool in = false;
      for (const Rect& c : d.Rects()) in = in || c.contains(x, y);
      if (!in) return false;
    }
  }
  return true;
}

TEST(DamageTest, RectanglesMergeOnlyWhereTheyMeetAndStayClippedToTheWindow) {
  struct Case {
    const char* what;
    std::vector<Rect> add;
    std::vector<Rect> expected;
  };
  // Merging yields the bounding box: in the fourth case the last rectangle meets both others, and
  // the result also takes in pixels nobody added, such as (20, 7).
  const Case cases[] = {
      {"apart", {{10, 10, 20, 20}, {100, 100, 110, 120}}, {{10, 10, 20, 20}, {100, 100, 110, 120}}},
      {"overlapping", {{10, 10, 30, 30}, {20, 20, 40, 40}}, {{10, 10, 40, 40}}},
      {"touching", {{10, 10, 20, 20}, {20, 10, 30, 20}}, {{10, 10, 30, 20}}},
      {"a merge that reaches a third", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 5}}, {{0, 0, 40, 10}}},
      {"beyond the window", {{600, 450, 700, 500}, {-5, -5, 3, 2}}, {{600, 450, 640, 480}, {0, 0, 3, 2}}},
      {"empty and outside", {{5, 5, 5, 9}, {700, 0, 720, 10}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Damage d;
    for (const Rect& r : c.add) d.Add(r, kWindow);
    EXPECT_EQ(d.Rects(), c.expected);
  }
}

TEST(DamageTest, ManyScatteredRectanglesBecomeTheirBoundingBoxStillCoveringEach) {
  Damage d;
  std::vector<Rect> added;
  // One more than kMax, with gaps of 45 and 25 pixels, so only their number can force the merge.
  // The expected box is not clipped, so kMax may be at most 12 here (12 * 50 + 5 = 605 of 640).
  for (int i = 0; i <= int(Damage::kMax); ++i) {
    added.push_back(Rect{i * 50, i * 30, i * 50 + 5, i * 30 + 5});
    d.Add(added.back(), kWindow);
  }
  ASSERT_EQ(d.Rects().size(), 1u);
  EXPECT_EQ(d.Rects()[0], (Rect{0, 0, int(Damage::kMax) * 50 + 5, int(Damage::kMax) * 30 + 5}));
  for (const Rect& r : added) EXPECT_TRUE(Covers(d, r));
  d.AddAll(kWindow);
  EXPECT_EQ(d.Rects(), std::vector<Rect>{kWindow});
  d.Clear();
  EXPECT_TRUE(d.Empty());
}

}  // namespace
