// Readable names of tests parameterised by the graphics back end: "D3D" or "DD"
// for a back-end flag (true or 1: Direct3D).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct BackEndNames {
  template <class Flag>
  std::string operator()(const ::testing::TestParamInfo<Flag>& info) const {
    return info.param ? "D3D" : "DD";
  }
};

}  // namespace testing_support
