// The grid of the hit checks against a plain walk over every box: for boxes
// strewn over a stage (some with their edges the wrong way round, some
// spanning far, some outside the stage, some not numbers), every query gives exactly the boxes above
// its starting number that may cross it, ascending, among them every box
// that crosses it.
#include "stage/hit_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

cRectD Box(double l, double t, double w, double h) { return {l, t, l + w - 1, t + h - 1}; }

std::vector<int> Crossing(const std::vector<cRectD>& boxes, const cRectD& q, int after) {
  std::vector<int> out;
  for (int i = after + 1; i < static_cast<int>(boxes.size()); ++i)
    if (boxes[static_cast<size_t>(i)].IsCross(q)) out.push_back(i);
  return out;
}

TEST(HitGridTest, FindsEveryCrossingBoxInListOrder) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> x(-200, 20000), y(-100, 1200), size(-4, 300);
  std::vector<cRectD> boxes;
  for (int i = 0; i < 600; ++i) boxes.push_back(Box(std::floor(x(rng)), std::floor(y(rng)), size(rng), size(rng)));
  boxes.push_back(Box(0, 0, 20000, 40));  // spans very many cells
  boxes.push_back({300, 300, 200, 200});  // edges the wrong way round
  boxes.push_back(Box(std::numeric_limits<double>::quiet_NaN(), 0, 32, 32));
  boxes.push_back(Box(1e12, 1e12, 32, 32));  // far away
  cHitGrid grid;
  grid.Build(boxes, {0, 0, 19999, 1199});
  std::vector<int> found;
  for (int round = 0; round < 400; ++round) {
    const cRectD q = round % 50 == 0 ? cRectD{450, 450, 250, 250}
                                     : Box(std::floor(x(rng)), std::floor(y(rng)), size(rng), size(rng));
    const int after = round % 3 == 0 ? -1 : static_cast<int>(rng() % boxes.size());
    grid.Query(q, after, found);
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
    EXPECT_TRUE(std::adjacent_find(found.begin(), found.end()) == found.end());
    std::vector<int> sure;
    for (int i : found)
      if (boxes[static_cast<size_t>(i)].IsCross(q)) sure.push_back(i);
    for (int i : found) EXPECT_GT(i, after);
    EXPECT_EQ(sure, Crossing(boxes, q, after)) << round;
  }
}

}  // namespace
