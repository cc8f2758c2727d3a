// Where a dialog's window of its own comes: its client area centred on the
// game window's (or the work area's), kept with its frame on the work area
// where the game window's place lies off it (a panel come since, a smaller
// screen).
#include <gtest/gtest.h>

#include "platform/window/dialog_window_place.h"

namespace {

using plat::FrameEdges;
using plat::POINT;
using plat::RECT;

struct Case {
  const char* what;
  RECT over;
  int width, height;
  FrameEdges frame;  // top, left, bottom, right
  RECT area;
  POINT at;
};

const RECT kScreen{0, 0, 1280, 1024};
const FrameEdges kFrame{20, 4, 4, 4};

const Case kCases[] = {
    {"centred on a game window", {100, 200, 740, 680}, 300, 100, kFrame, kScreen, {270, 390}},
    {"an odd room rounds to the top-left", {0, 0, 641, 481}, 300, 101, {}, kScreen, {170, 190}},
    {"wider than the game window", {100, 100, 200, 150}, 300, 100, {}, kScreen, {0, 75}},
    {"an odd overhang rounds to the top-left", {0, 0, 100, 50}, 301, 100, {}, {-1000, -1000, 1000, 1000}, {-101, -25}},
    {"a game past the bottom-right: framed on", {1000, 900, 1640, 1380}, 300, 100, kFrame, kScreen, {976, 920}},
    {"a game above a top panel: framed below", {-600, -400, 40, 80}, 300, 100, kFrame, {0, 30, 1280, 1024}, {4, 50}},
    {"centred on the work area itself", {0, 30, 1280, 1024}, 300, 100, kFrame, {0, 30, 1280, 1024}, {490, 477}},
};

TEST(DialogWindowPlace, CentredOverAndKeptOnTheArea) {
  for (const Case& c : kCases) {
    const POINT at = plat::CentredOver(c.over, c.width, c.height, c.frame, c.area);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
}

}  // namespace
