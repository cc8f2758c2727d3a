// Timers and frame pacing on the virtual clock, including across the 32-bit wrap.
#include "foundation/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/clock.h"

using plat::AdvanceVirtualClock;

namespace {

class Timers : public testing::TestWithParam<plat::DWORD> {
 protected:
  void SetUp() override {
    plat::UseVirtualClock(GetParam());
    ResetTimerState();
  }
  void TearDown() override {
    SetFpsControlHooks({});
    plat::UseRealClock();
  }
};

bool HasDevice() { return true; }

}  // namespace

TEST_P(Timers, RateGateLetsAFrameGo1000OverNAfterThePreviousOne) {
  EXPECT_TRUE(RateGate(60));
  EXPECT_FALSE(RateGate(60));
  AdvanceVirtualClock(15);
  EXPECT_FALSE(RateGate(60));
  AdvanceVirtualClock(1);
  EXPECT_TRUE(RateGate(60));
  // Late: the next one is due 16 ms after this moment, not after the due time.
  AdvanceVirtualClock(40);
  EXPECT_TRUE(RateGate(60));
  AdvanceVirtualClock(15);
  EXPECT_FALSE(RateGate(60));
  EXPECT_TRUE(RateGate(0));
}

TEST_P(Timers, CountFpsReportsTheLastCompletedWindow) {
  EXPECT_EQ(CountFps(0), 0);  // the window starts here
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(CountFps(1), 0);
    AdvanceVirtualClock(30);
  }
  AdvanceVirtualClock(100);  // 1000 ms after the start
  EXPECT_EQ(CountFps(1), 30);
  EXPECT_EQ(CountFps(0), 30);
  AdvanceVirtualClock(999);
  EXPECT_EQ(CountFps(1), 30);  // counted in the new window
  AdvanceVirtualClock(1);
  EXPECT_EQ(CountFps(1), 1);
}

TEST_P(Timers, StopwatchAndFrameTime) {
  EXPECT_EQ(GetFrameTime(0), 1u);
  EXPECT_EQ(StartFrameTimer(), GetParam());
  AdvanceVirtualClock(25);
  EXPECT_EQ(GetElapsed(0), 25u);
  EXPECT_EQ(GetFrameTime(1), 25u);
  AdvanceVirtualClock(5);
  EXPECT_EQ(GetFrameTime(0), 25u);
  EXPECT_EQ(GetElapsed(1), 30u);  // and restarts
  AdvanceVirtualClock(2);
  EXPECT_EQ(GetElapsed(0), 2u);
  EXPECT_EQ(ResetTimer(), GetParam() + 32);
  EXPECT_EQ(GetElapsed(0), 0u);
}

TEST_P(Timers, FpsControlReleasesFrameKAtKTimes1000OverTarget) {
  EXPECT_TRUE(FpsControl(60, 0, nullptr));  // no device: no pacing
  FpsControlHooks hooks;
  hooks.hasDevice = HasDevice;
  SetFpsControlHooks(hooks);
  // Milliseconds after the window start at which each frame first passes when polled every ms.
  std::vector<plat::DWORD> released;
  plat::DWORD t = 0;
  while (released.size() < 62) {
    if (FpsControl(60, 0, nullptr)) released.push_back(t);
    AdvanceVirtualClock(1);
    ++t;
  }
  EXPECT_EQ(released[0], 0u);
  EXPECT_EQ(released[1], 17u);  // 16.67 ms
  EXPECT_EQ(released[3], 50u);  // exactly 3 x 16.67
  EXPECT_EQ(released[59], 984u);
  // The 60th frame (index 59) opened a new window at its own time, 984.
  EXPECT_EQ(released[60], 985u);
  EXPECT_EQ(released[61], 984u + 17u);
  EXPECT_TRUE(FpsControl(0, 0, nullptr));
}

// A frame loop that sleeps the answered wait after each refusal lets every
// frame go at the same millisecond as one that sleeps a millisecond at a
// time: across a window's end, at several rates, for the gate and the control.
TEST_P(Timers, TheAnsweredWaitEndsAtTheMillisecondPollingFindsTheFrameDue) {
  FpsControlHooks hooks;
  hooks.hasDevice = HasDevice;
  SetFpsControlHooks(hooks);
  struct Pacer {
    const char* name;
    bool (*go)(unsigned);
    plat::DWORD (*wait)(unsigned);
  };
  const Pacer pacers[] = {
      {"gate", RateGate, RateGateWait},
      {"control", [](unsigned n) { return FpsControl(n, 0, nullptr); }, FpsControlWait},
  };
  // The times (from the start) the frames go; each frame's work takes `work` ms.
  auto frames = [](const Pacer& p, unsigned fps, plat::DWORD work, bool answered) {
    ResetTimerState();
    plat::DWORD t = 0;
    std::vector<plat::DWORD> went;
    while (went.size() < fps + 5) {
      while (!p.go(fps)) {
        plat::DWORD wait = answered ? p.wait(fps) : 1;
        EXPECT_GT(wait, 0u);  // refused: the frame is not due now
        wait = std::max<plat::DWORD>(wait, 1);
        AdvanceVirtualClock(wait);
        t += wait;
      }
      went.push_back(t);
      AdvanceVirtualClock(work);
      t += work;
    }
    return went;
  };
  for (const Pacer& p : pacers) {
    for (unsigned fps : {60u, 30u, 45u, 1000u, 7u}) {
      for (plat::DWORD work : {0u, 1u, 5u, 40u}) {
        SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(fps) + ", work " + std::to_string(work));
        EXPECT_EQ(frames(p, fps, work, true), frames(p, fps, work, false));
      }
    }
  }
  EXPECT_EQ(RateGateWait(0), 0u);
  EXPECT_EQ(FpsControlWait(0), 0u);
}

TEST_P(Timers, FpsControlOverlayGetsTheAverages) {
  static std::string drawn;
  FpsControlHooks hooks;
  hooks.hasDevice = HasDevice;
  hooks.drawText = [](const void*, int x, int y, const char* text) {
    drawn = std::to_string(x) + "," + std::to_string(y) + ":" + text;
  };
  SetFpsControlHooks(hooks);
  StartFrameTimer();
  AdvanceVirtualClock(8);
  GetFrameTime(1);
  int glyphs = 0;
  for (int i = 0; i < 16; ++i) {
    while (!FpsControl(60, 1, &glyphs)) AdvanceVirtualClock(1);
  }
  std::string expected = "0,16:FPS-Ave 0(8)\ndwTime_OneSec " + std::to_string(GetParam() + 8) + "\nnFrameCt_OneSec 16";
  EXPECT_EQ(drawn, expected);
}

TEST(CountCycle, EveryNthCall) {
  CountCycle(0, 0);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(CountCycle(1, 3));
  EXPECT_EQ(got, (std::vector<int>{0, 0, 1, 0, 0, 1}));
  CountCycle(1, 3);
  EXPECT_EQ(CountCycle(2, 0), 0);
  EXPECT_EQ(CountCycle(0, 7), 0);
  EXPECT_EQ(CountCycle(2, 0), 1);
}

// Far from the wrap, and just before it so every window crosses it.
INSTANTIATE_TEST_SUITE_P(Starts, Timers, testing::Values(100000u, 0xFFFFFFF0u, 0xFFFFFC00u),
                         [](const auto& info) { return "At" + std::to_string(info.param); });
