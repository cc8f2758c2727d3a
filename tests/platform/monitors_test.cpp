// The desktop's monitors: which monitor and which work area a place is on,
// for a table of desktops (one monitor, two side by side, an L, monitors at
// the far corners of the coordinate space) and places as far out as a stored
// file may put them; and as the game asks for them (the virtual desktop of a
// run without a display): which monitor holds a point or a window, the
// nearest for a place no monitor shows, and each one's bounds and work area.
// Built with the sanitizers, an overflow on the way ends the test program.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/window/monitors.h"
#include "platform/window/window.h"
#include "support/test_backends.h"

using namespace plat;

namespace {

constexpr LONG kMin = INT_MIN, kMax = INT_MAX;

struct Place {
  const char* what;
  RECT rect;
  int overlapping, nearest;  // monitor indices; -1: none
};
struct DesktopCase {
  const char* what;
  Desktop desktop;
  std::vector<Place> places;
};

const DesktopCase kDesktops[] = {
    {"one monitor with a panel along its bottom",
     {{{0, 0, 1280, 1024}}, {{0, 0, 1280, 994}}},
     {
         {"on it", {100, 100, 740, 580}, 0, 0},
         {"past its bottom-right", {5000, 5000, 5640, 5480}, -1, 0},
         {"at the far top-left", {kMin, kMin, kMin + 640, kMin + 480}, -1, 0},
         {"at the far bottom-right", {kMax - 640, kMax - 480, kMax, kMax}, -1, 0},
         {"as large as the coordinates go", {kMin, kMin, kMax, kMax}, 0, 0},
     }},
    {"two side by side",
     {{{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}}, {{0, 0, 1280, 1024}, {1280, 30, 2560, 1024}}},
     {
         {"mostly on the second", {1200, 100, 1840, 580}, 1, 1},
         {"mostly on the first", {700, 100, 1340, 580}, 0, 0},
         {"below the second", {2000, 3000, 2640, 3480}, -1, 1},
         {"at the far top-left", {kMin, kMin, kMin + 640, kMin + 480}, -1, 0},
         {"at the far right", {kMax - 640, 100, kMax, 580}, -1, 1},
         {"over both wholly: the first of the two", {kMin, 0, kMax, 1024}, 0, 0},
     }},
    {"an L: a smaller second monitor beside the top of the first",
     {{{0, 0, 1280, 1024}, {1280, 0, 2080, 600}}, {{0, 0, 1280, 1024}, {1280, 0, 2080, 600}}},
     {
         {"in the gap, nearer the second", {1500, 800, 2140, 1280}, -1, 1},
         {"in the gap, nearer the first", {1300, 900, 1940, 1380}, -1, 0},
         {"on the second", {1400, 50, 2040, 530}, 1, 1},
         {"at the far bottom-right", {kMax - 640, kMax - 480, kMax, kMax}, -1, 1},
     }},
    {"monitors at the far corners of the coordinates",
     {{{kMin, kMin, kMin + 1280, kMin + 1024}, {kMax - 1280, kMax - 1024, kMax, kMax}}, {}},
     {
         {"on the first", {kMin, kMin, kMin + 640, kMin + 480}, 0, 0},
         {"on the second", {kMax - 640, kMax - 480, kMax, kMax}, 1, 1},
         {"halfway", {0, 0, 640, 480}, -1, 1},
         {"nearer the first", {kMin + 5000, kMin + 5000, kMin + 5640, kMin + 5480}, -1, 0},
         {"off the first's left", {kMin, kMax - 2000, kMin + 640, kMax - 1520}, -1, 0},
     }},
};

TEST(Desktops, APlaceIsOnTheMonitorItOverlapsMostElseTheNearestWithThatMonitorsWorkArea) {
  for (const DesktopCase& d : kDesktops) {
    for (const Place& p : d.places) {
      SCOPED_TRACE(std::string(d.what) + ": " + p.what);
      EXPECT_EQ(MonitorOverlapping(d.desktop.monitors, p.rect), p.overlapping);
      EXPECT_EQ(MonitorNearest(d.desktop.monitors, p.rect), p.nearest);
      EXPECT_EQ(d.desktop.Around(p.rect), p.nearest);
      EXPECT_EQ(d.desktop.MonitorAround(p.rect), d.desktop.monitors[size_t(p.nearest)]);
      // A monitor without a work area read: its bounds.
      const RECT work = size_t(p.nearest) < d.desktop.work.size() ? d.desktop.work[size_t(p.nearest)]
                                                                   : d.desktop.monitors[size_t(p.nearest)];
      EXPECT_EQ(d.desktop.WorkAreaAround(p.rect), work);
      // Its corner as a point.
      const POINT corner{p.rect.left, p.rect.top};
      const RECT pixel{corner.x, corner.y, corner.x + 1, corner.y + 1};
      EXPECT_EQ(MonitorNearest(d.desktop.monitors, corner), MonitorNearest(d.desktop.monitors, pixel));
    }
  }
  // The last pixel of the coordinates, as a point (its right edge is past them).
  const Desktop& corners = kDesktops[3].desktop;
  EXPECT_EQ(MonitorOverlapping(corners.monitors, POINT{kMax - 1, kMax - 1}), 1);
  EXPECT_EQ(MonitorOverlapping(corners.monitors, POINT{kMax, kMax}), -1);
  EXPECT_EQ(MonitorNearest(corners.monitors, POINT{kMax, kMax}), 1);
  EXPECT_EQ(MonitorNearest(corners.monitors, POINT{kMin, kMax}), 1);
  // No monitors: none.
  EXPECT_EQ(Desktop{}.Around({0, 0, 1, 1}), -1);
  EXPECT_EQ(Desktop{}.WorkAreaAround({0, 0, 1, 1}), RECT{});
}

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

// Places as far out as the coordinates go: a stored file's (Window.dat at
// INT_MIN,INT_MIN), or a point at the last pixel.
TEST_F(Monitors, PlacesAtTheEndsOfTheCoordinatesComeOnTheNearestMonitor) {
  struct Case {
    const char* what;
    POINT point;
    RECT nearest;
  } cases[] = {
      {"the far top-left", {kMin, kMin}, kPrimary},
      {"the far bottom-right", {kMax, kMax}, kSecond},
      {"the far top-right", {kMax, kMin}, kSecond},
      {"the far bottom-left", {kMin, kMax}, kPrimary},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bounds(MonitorFromPoint(c.point, MONITOR_DEFAULTTONULL)), kNone) << c.what;
    EXPECT_EQ(Bounds(MonitorFromPoint(c.point, MONITOR_DEFAULTTONEAREST)), c.nearest) << c.what;
    const RECT window{c.point.x, c.point.y, c.point.x == kMax ? kMax : c.point.x + 640,
                      c.point.y == kMax ? kMax : c.point.y + 480};
    EXPECT_EQ(Bounds(MonitorFromRect(&window, MONITOR_DEFAULTTONEAREST)), c.nearest) << c.what;
  }
  const RECT everything{kMin, kMin, kMax, kMax};
  EXPECT_EQ(Bounds(MonitorFromRect(&everything, MONITOR_DEFAULTTONULL)), kPrimary);
}

}  // namespace
