// Move settings: defaults, stored layout by version and the conversions.
#include "database/ed_move.h"

#include <gtest/gtest.h>

#include "layout_bytes.h"

using namespace layout_bytes;

namespace {

// Compares the stored form of cEdMove with bytes built by hand from a field table. The table and a
// set of values go through Body, and File puts the version in front, so a test gets an older
// layout by passing another version number. Saving is checked against those bytes, loading by
// reading the members back. A field belongs to the body from its first version on, so the order
// and versions in the table decide what the conversion cases expect.
const std::vector<Field> kMoveLayout = {
    {"destMode", 1, 0},   {"dir", 1, 0},          {"angle", 2, 0},        {"angleStep", 2, 0},
    {"angleMirror", 1, 158}, {"useX", 1, 0},      {"useY", 1, 0},         {"x", 2, 0},
    {"y", 2, 0},          {"xOfs", 2, 0},         {"yOfs", 2, 0},         {"coord", 1, 0},
    {"xyUnit", 1, 891},   {"refPoint", 1, 892},   {"stopAtTarget", 1, 0}, {"noMoveX", 1, 0},
    {"noMoveY", 1, 0},    {"mirrorX", 1, 0},      {"mirrorY", 1, 0},      {"followFacing", 1, 0},
    {"holdIfThere", 1, 0}, {"keepFacing", 1, 162}, {"timing", 1, 0},      {"speed", 2, 0},
    {"speedStep", 2, 0},  {"dist", 2, 0},         {"distStep", 2, 0},     {"distUnit", 1, 159},
    {"moveTime", 2, 0},   {"moveTimeStep", 2, 0}, {"inertia", 1, 0},      {"maxSpeed", 2, 0},
    {"turnRate", kDouble, 0}, {"moveAnime", 1, 162}, {"targetSlot", 1, 767},
};

const Values kDefaults = {{"angleMirror", 1}, {"useX", 1},    {"useY", 1},        {"stopAtTarget", 1},
                          {"mirrorX", 1},     {"followFacing", 1}, {"speed", 10}, {"turnRate", 1.0}};

// The constructor and MakeEdMove must start from the same defaults, so both are saved and held
// against the same bytes.
TEST(EdMove, DefaultsInTheCurrentLayout) {
  cEdMove m;
  EXPECT_EQ(SaveToBytes(m), File(988, Body(kMoveLayout, 988, kDefaults)));
  boost::shared_ptr<cEdMove> p;
  MakeEdMove(p);
  ASSERT_TRUE(p);
  EXPECT_EQ(SaveToBytes(*p), File(988, Body(kMoveLayout, 988, kDefaults)));
}

TEST(EdMove, CurrentVersionRoundTrip) {
  Values v = kDefaults;
  v["dir"] = 12;
  v["angle"] = -90;
  v["xyUnit"] = 1;
  v["targetSlot"] = 3;
  // 0.25 has an exact binary form, so the double can be compared with EXPECT_EQ after loading.
  v["turnRate"] = 0.25;
  v["moveAnime"] = 1;  // stays 1 in a current file
  const std::string bytes = File(988, Body(kMoveLayout, 988, v));
  cEdMove m;
  LoadFromBytes(m, bytes);
  EXPECT_EQ(m.m_cDir, 12);
  EXPECT_EQ(m.m_sAngle, -90);
  EXPECT_EQ(m.m_dTurnRate, 0.25);
  EXPECT_EQ(m.m_cMoveAnime, 1);
  EXPECT_EQ(SaveToBytes(m), bytes);
}

TEST(EdMove, ConversionsOfOlderVersions) {
  struct Case {
    int version;
    int storedAnime;
    int angleMirror, keepFacing, moveAnime, distUnit;
  } cases[] = {
      {157, 0, 0, 0, 0, 0},  // angle mirror not stored: 0, not the default 1
      {158, 0, 1, 0, 0, 0},  // stored (the file holds the default 1)
      {161, 0, 1, 0, 0, 1},  // neither keep-facing nor the animation stored
      {829, 1, 1, 1, 2, 1},  // standing animation moved to choice 2
      {829, 0, 1, 1, 0, 1},
      {830, 1, 1, 1, 1, 1},
  };
  // At version 161 distUnit (stored from 159) loads as 1, while keepFacing and moveAnime (stored
  // from 162) end as 0 even though both the values and the object held 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << " anime " << c.storedAnime);
    Values v = kDefaults;
    v["moveAnime"] = c.storedAnime;
    v["keepFacing"] = 1;
    v["distUnit"] = 1;
    cEdMove m;
    m.m_cKeepFacing = 1;  // values held before the load are overwritten by the conversions
    m.m_cMoveAnime = 1;
    m.m_cDistUnit = 1;
    LoadFromBytes(m, File(c.version, Body(kMoveLayout, c.version, v)));
    EXPECT_EQ(m.m_cAngleMirror, c.angleMirror);
    EXPECT_EQ(m.m_cKeepFacing, c.keepFacing);
    EXPECT_EQ(m.m_cMoveAnime, c.moveAnime);
    EXPECT_EQ(m.m_cDistUnit, c.distUnit);
  }
}

// The accessors are references to shared members: Radius and HomingSlowness reach one value,
// EndAngle writes m_sDist and SecondSpeed writes m_sMaxSpeed.
TEST(EdMove, RoleAccessorsOfTheCircleAndHomingMoves) {
  cEdMove m;
  m.Rotation() = 3;
  m.Radius() = 25;
  m.RadiusStep() = 1;
  m.StartAngle() = 45;
  m.EndAngle() = 315;
  m.SecondSpeed() = 40;
  EXPECT_EQ(m.m_cDir, 3);
  EXPECT_EQ(m.HomingSlowness(), 25);
  EXPECT_EQ(m.HomingSlownessStep(), 1);
  EXPECT_EQ(m.m_sAngle, 45);
  EXPECT_EQ(m.m_sDist, 315);
  EXPECT_EQ(m.m_sMaxSpeed, 40);
  // Writing a second speed does not turn it on; the flag stays 0.
  EXPECT_EQ(m.UseSecondSpeed(), 0);
}

}  // namespace
