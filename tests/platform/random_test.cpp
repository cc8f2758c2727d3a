#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Random, FirstValuesAfterSeedOne) {
  plat::srand(1);
  std::vector<int> got;
  for (int i = 0; i < 5; ++i) got.push_back(plat::rand());
  EXPECT_EQ(got, (std::vector<int>{41, 18467, 6334, 26500, 19169}));
}

TEST(Random, StateStartsAtOneAndIsPerThread) {
  int first = -1;
  std::thread([&] { first = plat::rand(); }).join();
  EXPECT_EQ(first, 41);  // a new thread starts at state 1

  plat::srand(1234);
  int a = plat::rand();
  std::thread([] { plat::srand(99); plat::rand(); }).join();
  plat::srand(1234);
  EXPECT_EQ(plat::rand(), a);  // another thread's seeding did not touch this one
}
