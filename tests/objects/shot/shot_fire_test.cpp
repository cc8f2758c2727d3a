// Firing in the test world: each formation's positions and velocities for
// both facings worked out by hand, the repetitions of FireShots with their
// mirrored angles, offsets and speed steps, the aim angle, and the summon
// placements answered by the world's recorded stand-ins.
#include <cmath>
#include <utility>
#include <vector>

#include "database/palette.h"
#include "objects/shot/shot_fire.h"
#include "shot_fixture.h"

using namespace objects_test;

namespace {

// The owner stands at play-area block (3, 3): stage pixels 416..447 across
// and down, screen 96..127 with the scroll at 320.
struct FireWorld {
  testkit::cTestWorld world;
  cHero* hero;
  cNpc* owner;
  FireWorld() : world(FloorPlan(1)) {
    hero = &AddCellHero(world, builder::HeroDef(), 0, 8);
    owner = &AddAwake(world, Flyer(), 3, 3);
    owner->UpdateScreenRect();
  }
  std::vector<std::pair<int, int>> Places() const {
    std::vector<std::pair<int, int>> v;
    for (const cShot& s : world.m_lShots)
      v.emplace_back(static_cast<int>(s.m_rcPos.m_dLeft), static_cast<int>(s.m_rcPos.m_dTop));
    return v;
  }
  std::vector<std::pair<double, double>> Velocities() const {
    std::vector<std::pair<double, double>> v;
    for (const cShot& s : world.m_lShots) v.emplace_back(s.m_dVelX, s.m_dVelY);
    return v;
  }
};

using Places = std::vector<std::pair<int, int>>;

cEdShot Volley(int formation, int count, int param1, int dirChoice) {
  cEdShot e = PlainShot();
  e.m_cFormation = static_cast<int8_t>(formation);
  e.m_cObjCount = static_cast<int8_t>(count);
  e.m_sFormParam[0] = static_cast<int16_t>(param1);
  e.m_cDir = static_cast<int8_t>(dirChoice);
  e.m_sSpeed = 40;  // 4 pixels per frame
  return e;
}

void ExpectVelocities(const FireWorld& w, const std::vector<std::pair<double, double>>& expected) {
  const auto got = w.Velocities();
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].first, expected[i].first, 1e-9) << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-9) << i;
  }
}

const double kS = 4, kK = 0.7071067811865476;

}  // namespace

TEST(Formation, StraightARowForBothFacingsAndUp) {
  struct Case {
    int facing, dir;
    Places places;
    double vx, vy;
  } cases[] = {
      // Forward while facing right: F = (448, 424); three 16-pixel shots 16 apart, centred on it.
      {1, 0, {{448, 392}, {448, 424}, {448, 456}}, kS, 0},
      {0, 0, {{401, 392}, {401, 424}, {401, 456}}, -kS, 0},
      // Up: F = (424, 400), the row across.
      {1, 6, {{392, 400}, {424, 400}, {456, 400}}, 0, -kS},
  };
  for (const Case& c : cases) {
    FireWorld w;
    w.owner->m_nFacing = c.facing;
    FireShots(*w.owner, Volley(0, 3, 1, c.dir));
    EXPECT_EQ(w.Places(), c.places) << c.facing << " " << c.dir;
    ExpectVelocities(w, {{c.vx, c.vy}, {c.vx, c.vy}, {c.vx, c.vy}});
  }
}

TEST(Formation, StraightBColumnFromTheFeet) {
  FireWorld w;
  w.owner->m_nFacing = 1;
  FireShots(*w.owner, Volley(1, 2, 0, 0));
  EXPECT_EQ(w.Places(), (Places{{448, 432}, {448, 416}}));
  ExpectVelocities(w, {{kS, 0}, {kS, 0}});
}

TEST(Formation, SpreadFansAroundTheDirection) {
  for (int count : {3, 2}) {
    FireWorld w;
    w.owner->m_nFacing = 0;  // forward is left: base angle 0
    FireShots(*w.owner, Volley(2, count, 30, 0));
    const std::vector<double> angles = count == 3 ? std::vector<double>{-30, 0, 30} : std::vector<double>{-15, 15};
    std::vector<std::pair<double, double>> v;
    for (double a : angles) v.emplace_back(-std::cos(a * M_PI / 180) * kS, -std::sin(a * M_PI / 180) * kS);
    ExpectVelocities(w, v);
    for (const auto& p : w.Places()) EXPECT_EQ(p, std::make_pair(401, 424));
  }
}

TEST(Formation, BurstRingFromTheOwnersCentre) {
  FireWorld w;
  FireShots(*w.owner, Volley(4, 4, 0, 3));  // "右": 180, 270, 0, 90
  ExpectVelocities(w, {{kS, 0}, {0, kS}, {-kS, 0}, {0, -kS}});
  for (const auto& p : w.Places()) EXPECT_EQ(p, std::make_pair(424, 424));
}

TEST(Formation, SurroundRingFliesInward) {
  FireWorld w;
  cEdShot e = Volley(5, 4, 6, 2);  // "左": 0, 90, 180, 270; 96 pixels out
  e.m_cAim = 2;                    // around the owner
  FireShots(*w.owner, e);
  // trunc(96 cos a + 0.5) from (424, 424): -95.5 truncates to -95.
  EXPECT_EQ(w.Places(), (Places{{520, 424}, {424, 520}, {329, 424}, {424, 329}}));
  ExpectVelocities(w, {{-kS, 0}, {0, -kS}, {kS, 0}, {0, kS}});
  // The target slot as base, empty: nothing.
  FireWorld empty;
  e.m_cAim = 0;
  e.m_cTargetA = 2;
  FireShots(*empty.owner, e);
  EXPECT_TRUE(empty.world.m_lShots.empty());
}

TEST(Formation, LightningFromTheScreenEdgeInRows) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat555, compat);
    FireWorld w;
    cEdShot e = Volley(3, 2, 1, 2);  // "左", spacing 16
    e.m_cAim = 2;
    e.m_sFormParam[1] = 3;  // rows
    e.m_sFormParam[2] = 2;  // 32 pixels apart
    FireShots(*w.owner, e);
    // The right screen edge 320 + 640 - 16; the middle row on the centre line 424.
    const int next = compat ? 944 - 16 : 944 - 32;
    EXPECT_EQ(w.Places(), (Places{{944, 392}, {944, 424}, {944, 456}, {next, 392}, {next, 424}, {next, 456}}))
        << compat;
  }
  FireWorld empty;
  cEdShot e = Volley(3, 1, 0, 2);
  e.m_cTargetA = 3;
  FireShots(*empty.owner, e);
  EXPECT_TRUE(empty.world.m_lShots.empty());
}

TEST(FireShots, RepetitionsStepAngleSpeedAndOffsets) {
  for (int facing : {0, 1}) {
    FireWorld w;
    w.owner->m_nFacing = facing;
    cEdShot e = Volley(0, 1, 0, 0);
    e.m_sAngle = 30;
    e.m_sAngleStep = 10;
    e.m_cAngleMirror = 1;
    e.m_sSpeed = 50;
    e.m_sSpeedStep = 10;
    e.m_cCount = 2;  // three repetitions
    e.m_sXOfsStep = 4;
    e.m_cMirrorX = 1;
    FireShots(*w.owner, e);
    ASSERT_EQ(w.world.m_lShots.size(), 3u);
    int i = 0;
    for (const cShot& s : w.world.m_lShots) {
      // Left: 0 + (30 + 10 i); right: 180 + 360 - (30 + 10 i).
      const double a = (facing ? 540 - (30 + 10 * i) : 30 + 10 * i) * M_PI / 180;
      const double speed = 5 + i;
      EXPECT_NEAR(s.m_dVelX, -std::cos(a) * speed, 1e-9) << facing << i;
      EXPECT_NEAR(s.m_dVelY, -std::sin(a) * speed, 1e-9) << facing << i;
      EXPECT_LT(s.m_dVelY, 0);
      EXPECT_EQ(s.m_nPlaceParam, i);
      const int x0 = facing ? 448 : 401;
      EXPECT_EQ(static_cast<int>(s.m_rcPos.m_dLeft), x0 + (facing ? -4 : 4) * i);
      ++i;
    }
  }
}

TEST(FireShots, AimAngleTowardTheTargetOrTheFacing) {
  FireWorld w;
  cNpc& target = AddAwake(w.world, Flyer(), 8, 8);  // down and to the right
  w.owner->SetTarget(0, &target, 1);
  target.UpdateScreenRect();
  ShotSpawn sp;
  // From a point 64 pixels up-left of the target's centre: 45 degrees + 180.
  const double cx = target.m_rcScreen.m_nLeft + 16 + 320, cy = target.m_rcScreen.m_nTop + 16 + 320;
  EXPECT_DOUBLE_EQ(AimAngle(cx - 64, cy - 64, *w.owner, PlainShot(), sp), 225.5);
  cEdShot e = PlainShot();
  e.m_cTargetA = 1;  // empty: the facing
  w.owner->m_nFacing = 1;
  EXPECT_DOUBLE_EQ(AimAngle(0, 0, *w.owner, e, sp), 180);
  w.owner->m_nFacing = 0;
  EXPECT_DOUBLE_EQ(AimAngle(0, 0, *w.owner, e, sp), 0);
}

TEST(Summons, PlacementsThroughTheStage) {
  FireWorld w;
  cPalette saved = g_CommonPalette;
  g_CommonPalette.m_vChara.resize(3);
  g_CommonPalette.m_vChara[2] = Flyer();
  g_CommonPalette.m_vChara[2].m_cController = 1;
  g_CommonPalette.m_vChara[2].m_cFaction = 6;
  g_CommonPalette.m_vChara[1].m_cController = 0;  // a hero: never summoned
  w.owner->m_nFacing = 1;
  cEdShot e = Volley(0, 1, 0, 0);
  e.m_sSummon = 2;
  e.m_cFactionMode = 1;  // the owner's faction
  PlaceSummonChara(*w.owner, e);
  e.m_cFactionMode = 0;
  PlaceSummonChara(*w.owner, e);
  e.m_sSummon = 1;
  PlaceSummonChara(*w.owner, e);
  e.m_sSummon = 40;  // no such entry
  PlaceSummonChara(*w.owner, e);
  PlaceSummonItem(*w.owner, e);
  e.m_sSummon = 0;
  e.m_cBlockMode = 2;
  w.world.m_vChangedCells.push_back(5);
  PlaceSummonBlock(*w.owner, e);
  ASSERT_EQ(w.world.m_vSummons.size(), 3u);
  // A 32-pixel object in front: (448, 416).
  EXPECT_EQ(w.world.m_vSummons[0].kind, 14);
  EXPECT_DOUBLE_EQ(w.world.m_vSummons[0].x, 448);
  EXPECT_DOUBLE_EQ(w.world.m_vSummons[0].y, 416);
  EXPECT_EQ(w.world.m_vSummons[0].faction, w.owner->m_nPassGroup);
  EXPECT_EQ(w.world.m_vSummons[1].faction, 6);
  EXPECT_EQ(w.world.m_vSummons[2].kind, 13);
  EXPECT_TRUE(w.world.m_vChangedCells.empty());
  g_CommonPalette = saved;
}

TEST(Formation, StraightARotatedBesideTheOwner) {
  FireWorld w;
  w.owner->m_nFacing = 0;
  cEdShot e = Volley(0, 2, 0, 0);
  e.m_sAngle = 20;
  e.m_cShotOpt3 = 1;  // rotate the formation
  FireShots(*w.owner, e);
  // P(20): r = t = 24k, so x = 424 + 24 sin 290 = 401.45 and y = 424 + 24 sin 200
  // = 415.79; the row across 20 degrees: step (trunc(16 sin 20), trunc(-16 cos 20)),
  // the first shot half a step back.
  EXPECT_EQ(w.Places(), (Places{{398, 422}, {403, 407}}));
  const double a = 20 * M_PI / 180;
  ExpectVelocities(w, {{-std::cos(a) * kS, -std::sin(a) * kS}, {-std::cos(a) * kS, -std::sin(a) * kS}});
}

TEST(Formation, StraightBAimedAtTheTarget) {
  FireWorld w;
  cNpc& target = AddAwake(w.world, Flyer(), 8, 8);
  w.owner->SetTarget(0, &target, 1);
  w.owner->m_nFacing = 1;
  cEdShot e = Volley(1, 1, 0, 0);
  e.m_cShotOpt2 = 1;  // aim
  FireShots(*w.owner, e);
  ASSERT_EQ(w.world.m_lShots.size(), 1u);
  const cShot& s = w.world.m_lShots.front();
  // From the first shot's centre (456, 440) to the target's (592, 592):
  // trunc(atan2(152, 136) + 180 + 0.5) = 228 degrees.
  const double a = 228 * M_PI / 180;
  EXPECT_NEAR(s.m_dVelX, -std::cos(a) * kS, 1e-9);
  EXPECT_NEAR(s.m_dVelY, -std::sin(a) * kS, 1e-9);
}
