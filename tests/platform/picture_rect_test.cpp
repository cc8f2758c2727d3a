// Where the 640x480 picture goes in the client areas window managers give the
// game window: the game's own sizes pixel for pixel, any other size filled as
// far as 4:3 allows, centred.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/video/picture_rect.h"

namespace plat {
void PrintTo(const PictureRect& r, std::ostream* os) { *os << r.x << "," << r.y << " " << r.width << "x" << r.height; }
}  // namespace plat

using plat::FitPicture;
using plat::PictureRect;

TEST(PictureRectTest, TheLargest4To3RectangleCentredInTheClient) {
  struct Case {
    int width, height;
    PictureRect picture;
  };
  const Case cases[] = {
      // The game's own sizes: a whole multiple, nothing spare.
      {640, 480, {0, 0, 640, 480}},
      {1280, 960, {0, 0, 1280, 960}},
      {1920, 1440, {0, 0, 1920, 1440}},
      // Spare room on one side only: still twice the frame, centred.
      {1280, 1024, {0, 32, 1280, 960}},
      {1400, 960, {60, 0, 1280, 960}},
      // The 200% window squeezed or tiled: the picture as large as it goes.
      {1276, 960, {0, 1, 1276, 957}},  // 957 = 1276 * 3/4
      {1278, 958, {0, 0, 1277, 958}},  // 1277.3 wide
      {1272, 1000, {0, 23, 1272, 954}},
      // Smaller than the frame: scaled down, never cut (469.5 rounds up).
      {626, 470, {0, 0, 626, 470}},
      {320, 480, {0, 120, 320, 240}},
      {1, 1, {0, 0, 1, 1}},
      // Nothing to draw in.
      {0, 480, {}},
      {640, 0, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    const PictureRect r = FitPicture(c.width, c.height, 640, 480);
    EXPECT_EQ(r, c.picture) << "in " << c.width << "x" << c.height;
  }
  EXPECT_EQ(FitPicture(1280, 960, 0, 480), PictureRect{});  // a frame without area
  EXPECT_EQ(FitPicture(1280, 960, 640, 0), PictureRect{});
}
