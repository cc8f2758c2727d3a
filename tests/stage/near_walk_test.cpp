// A near walk kept from one round of hits to the next: each round meets the
// list as it is then, also when members were swapped for others without the
// list changing its length or any counted box moving, for a short list
// walked whole and for a long one found through the grid.
#include "stage/near_walk.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

struct cMember {
  cRectD box;
  int id = 0;
};

const cRectD& BoxOf(const cMember& m) { return m.box; }

cRectD Box(double l, double t) { return {l, t, l + 31, t + 31}; }

// The ids the walk meets for a box, in order.
std::vector<int> Met(cNearWalk<cMember>& walk, const cRectD& asked) {
  std::vector<int> ids;
  walk.Walk([&] { return asked; }, [&](cMember& m) {
    if (m.box.IsCross(asked)) ids.push_back(m.id);
    return 0;
  });
  return ids;
}

TEST(NearWalkTest, EachRoundMeetsTheListAsItIsThen) {
  const cRectD area{0, 0, 32 * 64 - 1, 32 * 16 - 1};
  for (const size_t length : {size_t{3}, size_t{20}}) {
    // Members in a row, 64 pixels apart; the last one sits at the far end.
    std::vector<cMember> pool;
    for (size_t i = 0; i < length; ++i) pool.push_back({Box(64.0 * static_cast<double>(i), 0), static_cast<int>(i)});
    cMember stranger{Box(0, 320), 100};
    std::list<cMember*> list;
    for (cMember& m : pool) list.push_back(&m);

    cNearWalk<cMember> walk;
    walk.Begin(list, BoxOf, area);
    EXPECT_EQ(Met(walk, Box(0, 0)), std::vector<int>{0}) << length;
    EXPECT_TRUE(Met(walk, Box(0, 320)).empty()) << length;

    // The first member is swapped for one elsewhere: same length, no box moved.
    list.front() = &stranger;
    walk.Begin(list, BoxOf, area);
    EXPECT_TRUE(Met(walk, Box(0, 0)).empty()) << length;
    EXPECT_EQ(Met(walk, Box(0, 320)), std::vector<int>{100}) << length;

    // Another list entirely.
    std::list<cMember*> other{&pool.back(), &pool.front()};
    walk.Begin(other, BoxOf, area);
    EXPECT_EQ(Met(walk, Box(0, 0)), std::vector<int>{0}) << length;
    EXPECT_EQ(Met(walk, area), (std::vector<int>{static_cast<int>(length) - 1, 0})) << length;
  }
}

}  // namespace
