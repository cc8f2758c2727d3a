// Where a dialog's window of its own comes: its client area centred on the
// game window's where a restore brings the game back (kept on the work area
// with its frame), or on the work area without one, and kept with its own
// frame on the work area.
#include <gtest/gtest.h>

#include <optional>

#include "platform/window/dialog_window_place.h"

namespace {

using plat::FrameEdges;
using plat::POINT;
using plat::RECT;

struct Case {
  const char* what;
  std::optional<RECT> game;  // its client area at its normal place; none: no game window
  FrameEdges frame;          // the game window's and the dialog's
  int width, height;
  RECT area;
  POINT at;
};

const RECT kScreen{0, 0, 1280, 1024}, kBelowPanel{0, 30, 1280, 1024}, kSmall{0, 0, 800, 600};
const RECT kAround{-1000, -1000, 1000, 1000};
const FrameEdges kFrame{20, 4, 4, 4};  // top, left, bottom, right

const Case kCases[] = {
    {"centred on a game window", RECT{100, 200, 740, 680}, kFrame, 300, 100, kScreen, {270, 390}},
    {"an odd room rounds to the top-left", RECT{0, 0, 641, 481}, {}, 300, 101, kScreen, {170, 190}},
    {"wider than the game window", RECT{100, 100, 200, 150}, {}, 300, 100, kScreen, {0, 75}},
    {"an odd overhang rounds to the top-left", RECT{0, 0, 100, 50}, {}, 301, 100, kAround, {-101, -25}},
    {"a game back from past the bottom-right", RECT{1000, 900, 1640, 1380}, kFrame, 300, 100, kScreen, {806, 730}},
    {"a game back from above a top panel", RECT{-600, -400, 40, 80}, kFrame, 300, 100, kBelowPanel, {174, 240}},
    {"a game larger than the area: kept on it", RECT{0, 0, 1280, 960}, kFrame, 600, 100, kSmall, {196, 450}},
    {"no game window: on the work area", std::nullopt, kFrame, 300, 100, kBelowPanel, {490, 477}},
};

TEST(DialogWindowPlace, CentredOverTheGameAndKeptOnTheArea) {
  for (const Case& c : kCases) {
    const POINT at = plat::DialogPlace(c.game ? &*c.game : nullptr, c.frame, c.width, c.height, c.frame, c.area);
    EXPECT_EQ(at.x, c.at.x) << c.what;
    EXPECT_EQ(at.y, c.at.y) << c.what;
  }
}

}  // namespace
