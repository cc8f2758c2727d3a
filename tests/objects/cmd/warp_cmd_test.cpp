// The warp (kind 20 and system kind 5): by direction and distance from the
// character or a target, to a point in relative, stage and screen
// coordinates with their switches, a warp into a wall, and the coordinate
// assignments of status operations and expressions through it.
#include <cmath>

#include "database/flow_cmd.h"
#include "flow_fixture.h"
#include "objects/chara/chara_coords.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/move_cmds.h"
#include "objects/cmd/sys_cmd_table.h"

using namespace objects_test;
using namespace flow_test;

namespace {

cFlowCmd WarpCmd(int designation) {
  cFlowCmd c = Cmd(20, 0);
  // Has to run before the first write through m_spMove; ByDirection and ToPoint rely on it too
  // when they fill in further fields.
  MakeEdMove(c.m_spMove);
  c.m_spMove->m_cDestMode = static_cast<int8_t>(designation);
  c.m_vParam[0] = 1;
  return c;
}

// The distance counts half blocks of 16 dots, so 2 means 32 dots and 8 means 128 dots, which is
// four columns.
cFlowCmd ByDirection(int designation, int dir, int halfBlocks) {
  cFlowCmd c = WarpCmd(designation);
  c.m_spMove->m_cDir = static_cast<int8_t>(dir);
  c.m_spMove->m_sDist = static_cast<int16_t>(halfBlocks);
  return c;
}

// Designation 5 is the warp to a point. The dot offsets are added to the coordinate in either
// unit, so 3 blocks and 5 dots make 3 * 32 + 5 = 101 dots. Both axes are switched on; a test that
// wants one axis clears the other's use flag afterwards.
cFlowCmd ToPoint(int coord, int unit, int x, int xDots, int y, int yDots, int reference = 0) {
  cFlowCmd c = WarpCmd(5);
  cEdMove& m = *c.m_spMove;
  m.m_cCoord = static_cast<int8_t>(coord);
  m.m_cXYUnit = static_cast<int8_t>(unit);
  m.m_cUseX = m.m_cUseY = 1;
  m.m_sX = static_cast<int16_t>(x);
  m.m_sXOfs = static_cast<int16_t>(xDots);
  m.m_sY = static_cast<int16_t>(y);
  m.m_sYOfs = static_cast<int16_t>(yDots);
  m.m_cRefPoint = static_cast<int8_t>(reference);
  return c;
}

// A floor, a wall block at column 9 of row 8, the character at column 5.
testkit::cWorldPlan WallPlan() {
  testkit::cWorldPlan plan = FloorPlan(1);
  plan.rows[8][9] = '#';
  return plan;
}

// A fresh stage for one warp. The walker's start position is kept so that moves can be checked as
// differences, and vars becomes the current flow variables so that the reported result can be read
// back.
struct WarpWorld {
  WarpWorld() : world(WallPlan()), hero(AddCellHero(world, builder::HeroDef(), 0, 8)), c(AddAwake(world, Walker(), 5, 8)) {
    x0 = c.m_rcPos.m_dLeft;
    y0 = c.m_rcPos.m_dTop;
    world.m_pCurVars = vars;
  }
  // Must stay declared before hero and c: members are initialised in declaration order, and both
  // references are obtained from this world.
  testkit::cTestWorld world;
  cHero& hero;
  cNpc& c;
  double x0, y0;
  int32_t vars[2] = {};
};

}  // namespace

// Designation 0 measures from the character itself, 2 from the target set in slot 1. A diagonal of
// 4 half blocks is 64 dots, scaled by 0.7071068 on each axis. The expected values use that rounded
// factor because EXPECT_DOUBLE_EQ would not accept the difference to an exact root.
TEST(WarpCmd, ByDirectionAndDistanceFromSelfOrTarget) {
  struct Case {
    int designation, dir, dist, compat721;
    double dx, dy;  // from the character, or of its centre from the target's centre
  } cases[] = {
      {0, MOVE_DIR_RIGHT, 2, 0, 32, 0},
      {0, MOVE_DIR_UP, 3, 0, 0, -48},
      {0, MOVE_DIR_UP_LEFT, 4, 0, -64 * 0.7071068, -64 * 0.7071068},
      {0, MOVE_DIR_UP_LEFT, 4, 1, -64, 0},     // a walker's diagonal cut
      {0, MOVE_DIR_FRONT, 2, 0, -32, 0},       // facing left
      {2, MOVE_DIR_UP_RIGHT, 2, 1, 32 * 0.7071068, -32 * 0.7071068},  // the flying target decides
      {2, MOVE_DIR_DOWN, 2, 0, 0, 32},
  };
  for (const Case& k : cases) {
    ScopedSwitch sw(g_SystemData.Compat721, k.compat721);
    WarpWorld w;
    cNpc& t = AddAwake(w.world, Flyer(), 3, 3);
    w.c.SetTarget(1, &t, 1);
    w.c.m_nFacing = 0;
    w.c.m_dSpeedY = 3;
    ASSERT_EQ(WarpChara(w.c, ByDirection(k.designation, k.dir, k.dist), 0), 1);
    // Around a target the centres are compared, since a distance between corners would also depend
    // on the sizes of the two bodies.
    if (k.designation == 0) {
      EXPECT_DOUBLE_EQ(w.c.m_rcPos.m_dLeft - w.x0, k.dx) << k.dir;
      EXPECT_DOUBLE_EQ(w.c.m_rcPos.m_dTop - w.y0, k.dy) << k.dir;
    } else {
      const auto cx = [](const cChara& c) { return (c.m_rcPos.m_dLeft + c.m_rcPos.m_dRight) / 2; };
      const auto cy = [](const cChara& c) { return (c.m_rcPos.m_dTop + c.m_rcPos.m_dBottom) / 2; };
      EXPECT_DOUBLE_EQ(cx(w.c) - cx(t), k.dx) << k.dir;
      EXPECT_DOUBLE_EQ(cy(w.c) - cy(t), k.dy) << k.dir;
    }
    EXPECT_EQ(w.c.m_dSpeedY, 0);  // a walker stops falling
  }
  // An empty target slot fails without moving.
  WarpWorld w;
  // This world has had no SetTarget call, so designation 3 finds nothing to measure from.
  EXPECT_EQ(WarpChara(w.c, ByDirection(3, MOVE_DIR_UP, 2), 0), 0);
  EXPECT_EQ(w.c.m_rcPos.m_dTop, w.y0);
}

TEST(WarpCmd, ToAPointInEachCoordinateMode) {
  // Cell bodies (32 x 32, no graphic offset); the view at its lower limit
  // (x 320, y 320 with the 10-block margins).
  struct Case {
    const char* what;
    cFlowCmd cmd;
    // The three switches, then the last argument of WarpChara. Compat895 acts only together with
    // that argument, and only y shows it here: the same point gives 384 + 7 = 391 with it and 320
    // + 71 + 0.5 = 391.5 without, while x is 421.5 both times.
    int facing, c822, c894, c895, fromStatusOp;
    double left, top;  // NaN: unchanged
  } cases[] = {
      {"relative dots", ToPoint(0, 1, 10, 5, -3, 0), 0, 0, 0, 0, 0, 15, -3},
      {"relative blocks", ToPoint(0, 0, 1, 0, 0, 0), 0, 0, 0, 0, 0, 32, 0},
      {"stage blocks, centre", ToPoint(1, 0, 3, 5, 2, 0), 0, 0, 0, 0, 0, 320 + 101 - 16 + 16 + 0.5, 320 + 64 + 0.5},
      {"stage dots, bottom", ToPoint(1, 1, 100, 0, 50, 0, 1), 0, 0, 0, 0, 0, 320 + 100 - 16 + 0.5,
       320 + 50 - 32 + 16 + 0.5},
      {"stage, other unit", ToPoint(1, 7, 100, 0, 50, 0), 0, 0, 0, 0, 0, 320 + 16 - 16 + 0.5, 320 + 0.5},
      {"stage by blocks (822)", ToPoint(1, 0, 3, 5, 2, 7), 0, 1, 0, 0, 0, 416 + 0.5 + 5, 384 + 7},
      {"stage by blocks from a status operation (895)", ToPoint(1, 0, 3, 5, 2, 7), 0, 0, 0, 1, 1, 416 + 0.5 + 5,
       384 + 7},
      {"895 without a status operation", ToPoint(1, 0, 3, 5, 2, 7), 0, 0, 0, 1, 0, 320 + 101 + 0.5,
       320 + 71 + 0.5},
      {"screen dots, centre", ToPoint(2, 1, 100, 0, 60, 0), 0, 0, 0, 0, 0, 320 + 100 - 16 + 0.5, 320 + 60 - 16 + 0.5},
      {"screen dots, bottom", ToPoint(2, 1, 100, 0, 60, 0, 2), 0, 0, 0, 0, 0, 320 + 100 - 16 + 0.5,
       320 + 60 - 32 + 16 + 0.5},
      {"screen dots, bottom (894)", ToPoint(2, 1, 100, 0, 60, 0, 1), 0, 0, 1, 0, 0, 320 + 100 - 16 + 0.5,
       320 + 60 - 32 + 32 + 0.5},
      {"screen, cell corner (822)", ToPoint(2, 1, 100, 0, 60, 0), 0, 1, 0, 0, 0, 420, 380},
  };
  for (const Case& k : cases) {
    ScopedSwitch a(g_SystemData.Compat822, k.c822), b(g_SystemData.Compat894, k.c894),
        c(g_SystemData.Compat895, k.c895);
    WarpWorld w;
    w.c.m_nFacing = k.facing;
    // Relative cases list a displacement, the others a final position, so only the former are
    // added to the start.
    const bool relative = k.cmd.m_spMove->m_cCoord == 0;
    ASSERT_EQ(WarpChara(w.c, k.cmd, k.fromStatusOp), 1) << k.what;
    EXPECT_DOUBLE_EQ(w.c.m_rcPos.m_dLeft, relative ? w.x0 + k.left : k.left) << k.what;
    EXPECT_DOUBLE_EQ(w.c.m_rcPos.m_dTop, relative ? w.y0 + k.top : k.top) << k.what;
    // Only a warp in screen coordinates pins the character to the screen, at the place its screen
    // rectangle has after the move.
    const bool screen = k.cmd.m_spMove->m_cCoord == 2;
    EXPECT_EQ(w.c.m_bFixScreenX, screen ? 1 : 0) << k.what;
    if (screen) {
      EXPECT_EQ(w.c.m_nFixScreenX, w.c.m_rcScreen.m_nLeft);
      EXPECT_EQ(w.c.m_nFixScreenY, w.c.m_rcScreen.m_nTop);
    }
  }
}

// Facing 1 together with the mirror flag turns +10 into -10. The y value of 4 is ignored because
// its axis is off, and both screen overrides, set beforehand, are gone after a warp that is not in
// screen coordinates.
TEST(WarpCmd, MirrorAxisFlagsAndTheNextWarpClearsTheOverride) {
  WarpWorld w;
  cFlowCmd c = ToPoint(0, 1, 10, 0, 4, 0);
  c.m_spMove->m_cMirrorX = 1;
  c.m_spMove->m_cUseY = 0;
  w.c.m_nFacing = 1;
  w.c.m_bFixScreenX = w.c.m_bFixScreenY = 1;
  ASSERT_EQ(WarpChara(w.c, c, 0), 1);
  EXPECT_EQ(w.c.m_rcPos.m_dLeft, w.x0 - 10);
  EXPECT_EQ(w.c.m_rcPos.m_dTop, w.y0);
  EXPECT_EQ(w.c.m_bFixScreenX + w.c.m_bFixScreenY, 0);
}

TEST(WarpCmd, IntoAWallPutsBackAndReportsTwo) {
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat981, compat);
    WarpWorld w;
    // 8 * 16 = 128 dots lead from column 5 to column 9.
    cFlowCmd into = ByDirection(0, MOVE_DIR_RIGHT, 8);  // column 9: the wall
    cCmdState state;
    state.m_pCmd = &into;
    w.vars[1] = 7;
    CmdWarp(w.c, state);
    EXPECT_EQ(w.c.m_rcPos.m_dLeft, w.x0);
    // Column 5 plus the 10 margin blocks. The block index has to be put back along with the
    // position, or the two would disagree.
    EXPECT_EQ(w.c.m_nBlockL, 15);
    EXPECT_EQ(w.vars[0], 2);
    EXPECT_EQ(w.vars[1], compat ? 0 : 7);
    // Beside it is free; the system command reports as well.
    cFlowCmd beside = ByDirection(0, MOVE_DIR_RIGHT, 6);
    // The worker is given the hero, and its return value of 0 lets an item's list go on. The
    // outcome is in vars[0], where 1 replaces the 2 left by the blocked warp.
    EXPECT_EQ(GetSysCmdWorker(5)(w.hero, beside), 0);
    EXPECT_EQ(w.vars[0], 1);
    // A flyer passing through blocks may stand in the wall.
    WarpWorld f;
    f.c.m_bFlying = 1;
    f.c.m_nMoveMode = 0;
    EXPECT_EQ(WarpChara(f.c, into, 0), 1);
  }
}

// Both coordinates are read before either warp, and the second warp must leave the x set by the
// first alone. In relative mode the assigned value is the displacement itself, so 37 and -21 are
// passed instead of x and y; reading is relative to the hero, who stays put, so the expected
// readings are the same sums in every mode.
TEST(WarpCmd, CoordinateAssignmentsMoveThroughTheWarp) {
  for (int mode : {COORD_STAGE, COORD_SCREEN, COORD_RELATIVE}) {
    WarpWorld w;
    const int x = ReadCoordX(w.c, &w.hero, mode) + 37;
    const int y = ReadCoordY(w.c, &w.hero, mode, COORD_REF_CENTRE) - 21;
    ASSERT_EQ(WarpCharaByValue(mode == COORD_RELATIVE ? 37 : x, &w.c, mode), 1) << mode;
    ASSERT_EQ(WarpCharaByValueY(mode == COORD_RELATIVE ? -21 : y, &w.c, mode, COORD_REF_CENTRE), 1) << mode;
    EXPECT_EQ(ReadCoordX(w.c, &w.hero, mode), x) << mode;
    EXPECT_EQ(ReadCoordY(w.c, &w.hero, mode, COORD_REF_CENTRE), y) << mode;
  }
}
