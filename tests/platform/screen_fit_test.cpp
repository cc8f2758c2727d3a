// The main window kept on the screen with its decorations, one axis at a time.
#include <gtest/gtest.h>

#include "platform/window/screen_fit.h"

namespace {

TEST(KeepSpanOnScreen, TheWholeWindowWhereItFitsElseItsClientArea) {
  struct Case {
    const char* name;
    // start and size are the client area's; before and after are the decorations' widths on either
    // side of it.
    int start, size, before, after, lo, hi;
    // The client area's new start, not the decorated window's: off the far edge, 1280 - 3 - 640 =
    // 637.
    int expected;
  } cases[] = {
      {"on the screen: left where it is", 300, 640, 3, 3, 0, 1280, 300},
      {"off the far edge: back by as much", 1000, 640, 3, 3, 0, 1280, 637},
      {"off the near edge: its border too", -50, 640, 3, 3, 0, 1280, 3},
      {"a title bar above the top", 10, 480, 22, 3, 0, 1024, 22},
      {"an area not at 0", 1950, 640, 3, 3, 1280, 2560, 1917},
      {"exactly as wide as the area: the client area on it", 3, 1280, 3, 3, 0, 1280, 0},
      {"the border behind cut, the one ahead kept", 500, 1276, 3, 3, 0, 1280, 3},
      {"no decorations at all", 3, 1280, 0, 0, 0, 1280, 0},
      {"larger than the area: from its start", 200, 1500, 3, 3, 0, 1280, 3},
  };
  // At size 1276, start 3 ends the client area at 1279, cutting only the far border; at 1280 it
  // would end at 1283, so the near border is given up too.
  for (const Case& c : cases)
    EXPECT_EQ(plat::KeepSpanOnScreen(c.start, c.size, c.before, c.after, c.lo, c.hi), c.expected) << c.name;
}

}  // namespace
