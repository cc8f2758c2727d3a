// When the main window is read back from the X server: at once after a
// change told (with the work area), at every pass while the window has not
// held still for long or a place waits for the shown window to settle, and
// otherwise once a second, however often the window thread passes; and
// where the window last held still.
#include <gtest/gtest.h>

#include "platform/window/geometry_sampler.h"

namespace {

using plat::GeometrySampler;
using plat::ShownGeometry;

ShownGeometry At(int x, int y, bool viewable = true) {
  ShownGeometry g;
  g.client = {x, y, x + 640, y + 480};
  g.viewable = viewable;
  return g;
}

// Reads taken whenever due, passing every 16 ms from `from` to `to`: how
// many were due.
int ReadsDue(GeometrySampler& s, const ShownGeometry& g, uint32_t from, uint32_t to, bool settling = false) {
  int reads = 0;
  for (uint32_t t = from; t < to; t += 16)
    if (s.Due(t, settling)) {
      s.Take(g, t);
      ++reads;
    }
  return reads;
}

TEST(GeometrySampler, ReadsAtEveryPassOnlyWhileTheWindowMovesOrSettles) {
  GeometrySampler s;
  EXPECT_TRUE(s.Due(0, false)) << "no read yet";
  EXPECT_TRUE(s.AreaDue()) << "the first read takes the work area";
  s.Take(At(200, 187), 0);
  EXPECT_FALSE(s.AreaDue());
  // Just changed: followed at every pass until it held still 600 ms.
  EXPECT_EQ(ReadsDue(s, At(200, 187), 16, 592), 36);
  // Still: once a second (the first pass a second after the last read,
  // 1,008 ms with passes 16 ms apart) over ten seconds.
  EXPECT_EQ(ReadsDue(s, At(200, 187), 600, 10600), 9);
  // A place asked for that waits for the shown window: every pass.
  EXPECT_EQ(ReadsDue(s, At(200, 187), 10600, 10760, true), 10);
  // A change told: read at the next pass, with the work area.
  s.Tell();
  EXPECT_TRUE(s.Due(10770, false));
  EXPECT_TRUE(s.AreaDue());
  s.Take(At(200, 187), 10770);
  EXPECT_FALSE(s.AreaDue());
  // A window not shown and never changing: once a second too.
  GeometrySampler hidden;
  EXPECT_EQ(ReadsDue(hidden, At(0, 0, false), 0, 600), 38);
  EXPECT_EQ(ReadsDue(hidden, At(0, 0, false), 600, 5600), 4);
}

TEST(GeometrySampler, KeepsWhereTheShownWindowHeldStillForTwoReads) {
  GeometrySampler s;
  EXPECT_FALSE(s.Take(At(200, 187), 0)) << "the first read";
  EXPECT_FALSE(s.Still());
  EXPECT_FALSE(s.Take(At(300, 187), 20)) << "passing through";
  EXPECT_FALSE(s.Still());
  EXPECT_TRUE(s.Take(At(300, 187), 40));
  ASSERT_TRUE(s.Still());
  EXPECT_EQ(s.Still()->left, 300);
  EXPECT_EQ(s.HeldFor(540), 520u);
  s.Take(At(300, 187, false), 560);
  s.Take(At(300, 187, false), 580);
  EXPECT_EQ(s.Still()->left, 300) << "iconified: where it was shown";
  s.Restart(600);
  EXPECT_EQ(s.HeldFor(700), 100u) << "the program changed it";
  // A time taken before a read that took long: the window has held still
  // for no time, not for most of the clock's span.
  s.Take(At(0, 19), 1000);
  EXPECT_EQ(s.HeldFor(990), 0u);
}

}  // namespace
