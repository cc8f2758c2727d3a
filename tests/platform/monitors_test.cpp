// The desktop's monitors as the game asks for them (the virtual desktop of a
// run without a display): which monitor holds a point or a window, the
// nearest for a place no monitor shows, and each one's bounds and work area.
#include <gtest/gtest.h>

#include "platform/window/window.h"
#include "support/test_backends.h"

using namespace plat;

namespace {

// A 1920x1080 primary with a panel along its bottom, and a 1280x720 monitor
// right of it: an L whose gap is right of the primary's lower part.
class Monitors : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::UseTestBackends();
    SetVirtualDesktop(1920, 1080, {0, 0, 1920, 1040}, {{1920, 0, 3200, 720}});
  }
  void TearDown() override { SetVirtualDesktop(1920, 1080, {0, 0, 1920, 1040}); }

  // The monitor's bounds (empty for none).
  static RECT Bounds(HMONITOR monitor) {
    MONITORINFO info{sizeof(MONITORINFO), {}, {}, 0};
    return GetMonitorInfo(monitor, &info) ? info.rcMonitor : RECT{};
  }
};

constexpr RECT kPrimary{0, 0, 1920, 1080}, kSecond{1920, 0, 3200, 720}, kNone{};

TEST_F(Monitors, APointOrAWindowIsOnTheMonitorThatHoldsItElseTheNearest) {
  struct Case {
    const char* what;
    RECT rect;  // a point: 1x1
    RECT holding, nearest;
  } cases[] = {
      {"the primary's corner", {0, 0, 1, 1}, kPrimary, kPrimary},
      {"the primary's last pixel", {1919, 1079, 1920, 1080}, kPrimary, kPrimary},
      {"the second's first pixel", {1920, 0, 1921, 1}, kSecond, kSecond},
      {"the second's last pixel", {3199, 719, 3200, 720}, kSecond, kSecond},
      {"in the gap, nearer the second", {2300, 900, 2301, 901}, kNone, kSecond},
      {"in the gap, nearer the primary", {1950, 1000, 1951, 1001}, kNone, kPrimary},
      {"left of the desktop", {-50, 500, -49, 501}, kNone, kPrimary},
      {"off the second's right edge", {5000, 300, 5001, 301}, kNone, kSecond},
      {"a window mostly on the second", {1800, 100, 2440, 580}, kSecond, kSecond},
      {"a window mostly on the primary", {1500, 100, 2140, 580}, kPrimary, kPrimary},
      {"a window in the gap, touching neither", {2100, 800, 2740, 1280}, kNone, kSecond},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bounds(MonitorFromRect(&c.rect, MONITOR_DEFAULTTONULL)), c.holding) << c.what;
    EXPECT_EQ(Bounds(MonitorFromRect(&c.rect, MONITOR_DEFAULTTONEAREST)), c.nearest) << c.what;
    EXPECT_EQ(Bounds(MonitorFromRect(&c.rect, MONITOR_DEFAULTTOPRIMARY)), c.holding == kNone ? kPrimary : c.holding)
        << c.what;
    if (c.rect.right == c.rect.left + 1) {
      const POINT p{c.rect.left, c.rect.top};
      EXPECT_EQ(Bounds(MonitorFromPoint(p, MONITOR_DEFAULTTONULL)), c.holding) << c.what;
      EXPECT_EQ(Bounds(MonitorFromPoint(p, MONITOR_DEFAULTTONEAREST)), c.nearest) << c.what;
    }
  }
}

TEST_F(Monitors, EachTellsItsBoundsAndWorkArea) {
  MONITORINFO primary{sizeof(MONITORINFO), {}, {}, 0}, second = primary;
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({10, 10}, MONITOR_DEFAULTTONULL), &primary));
  EXPECT_EQ(primary.rcWork, (RECT{0, 0, 1920, 1040}));
  EXPECT_EQ(primary.dwFlags, MONITORINFOF_PRIMARY);
  ASSERT_TRUE(GetMonitorInfo(MonitorFromPoint({2000, 10}, MONITOR_DEFAULTTONULL), &second));
  EXPECT_EQ(second.rcWork, kSecond);
  EXPECT_EQ(second.dwFlags, 0u);
  // A monitor that is gone, or none.
  const HMONITOR gone = MonitorFromPoint({2000, 10}, MONITOR_DEFAULTTONULL);
  SetVirtualDesktop(1920, 1080, {0, 0, 1920, 1040});
  EXPECT_FALSE(GetMonitorInfo(gone, &second));
  EXPECT_FALSE(GetMonitorInfo(nullptr, &second));
}

}  // namespace
