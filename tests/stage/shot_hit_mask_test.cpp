// The sub-steps of a frame in which shots hit characters.
#include <gtest/gtest.h>

#include <string>

#include "stage/stage.h"

namespace {

std::string Marks(const cVector<int32_t>& mask) {
  std::string s;
  for (int32_t m : mask) s += m ? '1' : '0';
  return s;
}

TEST(ShotHitMask, MarksEveryNthOverMSubStepsTakenIntoRange) {
  struct Case {
    int steps, level;
    const char* marks;
  } cases[] = {
      {5, 2, "10100"},
      {19, 5, "1001000100010001000"},
      {8, 3, "10100100"},
      {4, 0, "1111"},        // 0 marks every sub-step
      {3, 7, "111"},         // more than N marks every sub-step
      {6, -2, "111111"},     // a negative level counts as 0
      {1, 1, "1"},
      {10, 1, "1000000000"},
      {7, 6, "1111110"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.steps) + " " + std::to_string(c.level));
    EXPECT_EQ(Marks(BuildShotHitMask(c.steps, c.level)), c.marks);
  }
}

}  // namespace
