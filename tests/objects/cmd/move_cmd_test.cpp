// The movement commands (kinds 2 to 10), their solvers and the routines they
// share on a character, run in the test world on characters whose one flow
// holds the command.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "app/input/key_states.h"
#include "app/main_wnd/main_wnd.h"
#include "database/ed_move.h"
#include "flow_fixture.h"
#include "foundation/fatal.h"
#include "objects/chara/npc.h"
#include "objects/cmd/move_cmds.h"
#include "platform/core/messages.h"

namespace {

using objects_test::AddAwake;
using objects_test::Flyer;
using objects_test::ScopedSwitch;
using objects_test::Walker;

constexpr double kEps = 1e-9;
// The seven-digit value is needed as it stands. The velocities are compared with EXPECT_DOUBLE_EQ,
// and sqrt(0.5) differs by about 2e-8, which is far too much for that check.
constexpr double kDiag = 0.7071068;

// Move settings with the editor's defaults but without their mirroring,
// following and arrival flags.
void Neutral(cEdMove& m) { m.m_cAngleMirror = m.m_cMirrorX = m.m_cFollowFacing = m.m_cStopAtTarget = 0; }
cEdMove PlainMove() {
  cEdMove m;
  Neutral(m);
  return m;
}

// A movement command of `kind` lasting `tenths`, its settings made by `set`
// from the neutral ones (speeds in tenths of a pixel per frame).
cFlowCmd MoveCmd(int kind, int tenths, const std::function<void(cEdMove&)>& set) {
  cFlowCmd cmd = flow_test::Cmd(kind, tenths);
  MakeEdMove(cmd.m_spMove);
  // The order matters: MakeEdMove brings the editor's defaults, Neutral clears four flags, and
  // `set` comes last so that a test can turn one of those flags on again.
  Neutral(*cmd.m_spMove);
  if (set) set(*cmd.m_spMove);
  return cmd;
}

// A test world whose hero (needed for anything to move) stands in the
// bottom-left corner.
struct World : testkit::cTestWorld {
  explicit World(const testkit::cWorldPlan& plan) : testkit::cTestWorld(plan) {
    // The last row is the floor, so the hero goes one row above it: 10 rows give row 8, where the
    // walkers in the tests stand too.
    objects_test::AddCellHero(*this, builder::HeroDef(), 0, static_cast<int>(plan.rows.size()) - 2);
  }
};

// A character whose one flow holds `cmd`: fired every frame it is not
// running (trigger 0), or only when fired by hand (trigger 7).
cNpc& Mover(World& world, cCharaDef def, const cFlowCmd& cmd, int column, int row, int trigger = 0) {
  // The definition is a copy and loses whatever flows it had, so the command is flow 0, command 0,
  // where StateOf looks for it.
  def.m_vFlow.clear();
  def.m_vFlow.push_back(flow_test::FlowOf(trigger, {cmd}));
  return AddAwake(world, def, column, row);
}

// Valid for a character made by Mover. The solver's results can be read here as soon as the
// character is added, before a frame is stepped.
cCmdState& StateOf(cChara& c) { return c.m_vFlowStates.At(0).m_vCmds.At(0); }

// A definition facing `right` whose facing is fixed or free.
cCharaDef Facing(cCharaDef def, int right, int fixed) {
  def.m_cFacing = static_cast<uint8_t>(right);
  def.m_cFixedFacing = static_cast<uint8_t>(fixed);
  return def;
}

// A play area of `width` x 10 blocks with a floor on its last row.
testkit::cWorldPlan WidePlan(int width, int level = 1) {
  testkit::cWorldPlan plan = objects_test::FloorPlan(level);
  // Each row is filled up with its own first character, so the floor row grows as floor and the
  // rows above it stay as they begin.
  for (std::string& r : plan.rows) r.resize(width, r[0]);
  return plan;
}

// ---- direction codes ----

TEST(MoveDirection, ResolveByFacingAndTheInputCollapseForWalkers) {
  World world(objects_test::FloorPlan());
  cNpc& walker = AddAwake(world, Walker(), 2, 8);
  cNpc& flyer = AddAwake(world, Flyer(), 4, 3);
  // Codes 2, 3, 6 and 7 are left, right, up and down, and 8 to 11 the diagonals. 0 and 1 are
  // forwards and backwards, 4 and 5 the two sides, so they depend on the facing: code 0 is 2 when
  // facing left (0) and 3 when facing right (1). Walkers get the same codes here; they differ from
  // flyers for the input code below.
  struct Case {
    int code, facing, flyerCode, walkerCode;
  } cases[] = {
      {0, 0, 2, 2}, {0, 1, 3, 3}, {1, 0, 3, 3}, {1, 1, 2, 2}, {4, 1, 7, 7}, {4, 0, 6, 6},
      {5, 1, 6, 6}, {5, 0, 7, 7}, {2, 1, 2, 2}, {7, 0, 7, 7}, {8, 0, 8, 8}, {11, 1, 11, 11},
  };
  for (const Case& c : cases) {
    walker.m_nFacing = flyer.m_nFacing = c.facing;
    EXPECT_EQ(flyer.ResolveDirCode(c.code, false), c.flyerCode) << c.code << "/" << c.facing;
    EXPECT_EQ(walker.ResolveDirCode(c.code, false), c.walkerCode) << c.code << "/" << c.facing;
  }
  // Code 12: the direction held when the flow started, or player 1's live one.
  cFlowState flow;
  // Code 12 reads the start direction from the world's running flow, so a bare flow state is
  // enough for it.
  world.m_pCurFlow = &flow;
  // Slots 1 to 8 name a held direction; 0 and 9 hold none and give -1. A walker's diagonals
  // collapse to their horizontal part: up-left 8 and down-left 9 become 2, up-right 10 and
  // down-right 11 become 3. Plain down stays 7.
  struct Input {
    int slot, flyerCode, walkerCode;
  } inputs[] = {{0, -1, -1}, {1, 2, 2}, {4, 7, 7}, {5, 8, 2}, {6, 9, 2}, {7, 10, 3}, {8, 11, 3}, {9, -1, -1}};
  for (const Input& in : inputs) {
    flow.m_nStartDir = in.slot;
    EXPECT_EQ(flyer.ResolveDirCode(12, false), in.flyerCode) << in.slot;
    EXPECT_EQ(walker.ResolveDirCode(12, false), in.walkerCode) << in.slot;
  }
  cKeyState& keys = g_KeyStates.At(0);
  const cKeyState saved = keys;
  keys.m_vDirLogs.At(7).At(0).m_nState = 1;  // up-right held
  // The start direction is left, so the right-hand codes 10 and 3 below can come from the live
  // keys alone.
  flow.m_nStartDir = 1;
  EXPECT_EQ(flyer.ResolveDirCode(12, true), 10);
  EXPECT_EQ(walker.ResolveDirCode(12, true), 3);
  // The key states are global, so the held key has to be released for the tests that follow.
  keys = saved;
  // The flow state was declared after the world and is destroyed before it, so the world must let
  // go of it first.
  world.m_pCurFlow = nullptr;
}

TEST(MoveDirection, DirAndAngleVelocities) {
  World world(objects_test::FloorPlan());
  cNpc& walker = AddAwake(world, Facing(Walker(), 0, 0), 2, 8);
  cNpc& flyer = AddAwake(world, Facing(Flyer(), 0, 0), 4, 3);
  struct Case {
    int code;
    double vx, vy;  // flying; a walker keeps vx and gets no vy
    // The facing the move asks for: 1 left, 2 right, 0 no change. It is a request; ApplyMove
    // decides whether the character turns. Straight up and down ask for nothing, and codes that
    // are not resolved directions, such as 0, 12 and -1, give no velocity either.
    int request;
  } cases[] = {
      {2, -2, 0, 1},
      {3, 2, 0, 2},
      {6, 0, -2, 0},
      {7, 0, 2, 0},
      {8, -2 * kDiag, -2 * kDiag, 1},
      {9, -2 * kDiag, 2 * kDiag, 1},
      {10, 2 * kDiag, -2 * kDiag, 2},
      {11, 2 * kDiag, 2 * kDiag, 2},
      {0, 0, 0, 0},
      {12, 0, 0, 0},
      {-1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const cMoveVel f = flyer.DirVelocity(2, c.code), w = walker.DirVelocity(2, c.code);
    EXPECT_DOUBLE_EQ(f.vx, c.vx) << c.code;
    EXPECT_DOUBLE_EQ(f.vy, c.vy) << c.code;
    EXPECT_EQ(f.request, c.request) << c.code;
    EXPECT_DOUBLE_EQ(w.vx, c.vx) << c.code;
    EXPECT_EQ(w.vy, 0) << c.code;
    EXPECT_EQ(w.request, c.request) << c.code;
  }
  // A fixed facing asks for nothing.
  flyer.m_Def.m_cFixedFacing = 1;
  EXPECT_EQ(flyer.DirVelocity(2, 3).request, 0);
  EXPECT_EQ(flyer.AngleVelocity(2, 3, 10).request, 0);
  flyer.m_Def.m_cFixedFacing = 0;
  // Angles: 0 points left, 90 up; the offset turns the code's angle.
  const struct {
    int code;
    double offset, vx, vy;
    int request;
  } angles[] = {
      {2, 90, 0, -2, 1}, {3, 45, 2 * std::sqrt(0.5), 2 * std::sqrt(0.5), 2}, {7, -90, 2, 0, 0}, {4, 10, 0, 0, 0}};
  for (const auto& a : angles) {
    const cMoveVel f = flyer.AngleVelocity(2, a.code, a.offset), w = walker.AngleVelocity(2, a.code, a.offset);
    EXPECT_NEAR(f.vx, a.vx, kEps) << a.code;
    EXPECT_NEAR(f.vy, a.vy, kEps) << a.code;
    EXPECT_EQ(f.request, a.request) << a.code;
    EXPECT_NEAR(w.vx, a.vx, kEps) << a.code;
    EXPECT_EQ(w.vy, 0) << a.code;
  }
}

TEST(MoveDirection, CommandAngleAndOffsetMirrorForAnInitialRightFacing) {
  World world(objects_test::FloorPlan());
  cNpc& c = AddAwake(world, Facing(Walker(), 0, 1), 2, 8);
  cEdMove move = PlainMove();
  move.m_sAngle = 100;
  move.m_sAngleStep = 150;
  // The placement's parameter multiplies the step that is added to the angle: 100 + 2 * 150 = 400,
  // which wraps to 40.
  c.m_nPlaceParam = 2;
  EXPECT_EQ(c.GetCmdAngle(move), 40);  // 400 wraps
  move.m_cAngleMirror = 1;
  EXPECT_EQ(c.GetCmdAngle(move), 40);  // the definition faces left: no mirror
  // The mirror goes by the facing in the definition, not the current one. The angle is an offset
  // from a direction, so mirroring negates it: 360 - 100 = 260.
  c.m_Def.m_cFacing = 1;
  move.m_sAngleStep = 0;
  EXPECT_EQ(c.GetCmdAngle(move), 260);
  move.m_sX = 2;
  move.m_sXOfs = 5;
  move.m_sY = -1;
  move.m_sYOfs = 3;
  double x = 0, y = 0;
  // Whole blocks of 32 pixels plus the offset in pixels: x is 2 * 32 + 5 = 69 and y is -1 * 32 + 3
  // = -29.
  c.GetCmdOffset(move, x, y);
  EXPECT_EQ(x, 69);
  EXPECT_EQ(y, -29);
  // In dots the two parts are simply added: 2 + 5 = 7 and -1 + 3 = 2. The mirror negates x for a
  // definition that faces right and leaves y alone.
  move.m_cXYUnit = 1;
  move.m_cMirrorX = 1;
  c.GetCmdOffset(move, x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, 2);
  c.m_Def.m_cFacing = 0;
  c.GetCmdOffset(move, x, y);
  EXPECT_EQ(x, 7);
}

// ---- PointVelocity ----

class PointMove : public ::testing::Test {
 protected:
  // The point solver is called directly, with no flow behind it: the settings come from `move`,
  // and `cmd` takes the remaining time. The flyer faces left and is free to turn, so a facing
  // request can show up in the results.
  PointMove() : world(objects_test::FloorPlan()), c(AddAwake(world, Facing(Flyer(), 0, 0), 5, 3)) {
    move.m_cDestMode = 1;
    move.m_cUseX = move.m_cUseY = 1;
    move.m_cXYUnit = 1;
    cmd.m_pCmd = nullptr;
    // A marker value: if it is still 99 after a call, the solver left the remaining time alone.
    cmd.m_nLeft = 99;
  }
  // The character's centre in stage pixels: block (5, 3)'s centre.
  static constexpr double kCx = 496, kCy = 432;

  World world;
  cNpc& c;
  cEdMove move = PlainMove();
  cCmdState cmd;
};

TEST_F(PointMove, TheFourCoordinateModes) {
  // The play area begins 10 blocks into the stage, so column 5 has its centre at (10 + 5) * 32 +
  // 16 = 496 and row 3 at (10 + 3) * 32 + 16 = 432.
  EXPECT_EQ(c.m_dHomeX, kCx);
  EXPECT_EQ(c.m_dHomeY, kCy);
  // The rows all describe one point, 30 right of and 40 below the centre. That is 50 away, so
  // speed 5 splits into 3 and 4. Stage coordinates leave out the 320 pixels of margin; in blocks
  // the solver adds 16 to reach the middle of the cell, so 336 is taken off.
  struct Case {
    const char* name;
    int coord, unit;
    double x, y;
  } cases[] = {
      {"relative", 1, 1, 30, 40},
      {"from the placement", 0, 1, 30, 40},
      {"stage, dots", 2, 1, kCx + 30 - 320, kCy + 40 - 320},
      {"stage, blocks: the cell's centre", 2, 0, kCx + 30 - 336, kCy + 40 - 336},
      {"screen, dots", 3, 1, kCx + 30 - 320, kCy + 40 - 320},
  };
  for (const Case& k : cases) {
    move.m_cCoord = static_cast<int8_t>(k.coord);
    move.m_cXYUnit = static_cast<int8_t>(k.unit);
    const cMoveVel v = c.PointVelocity(5, k.x, k.y, move, cmd);
    EXPECT_NEAR(v.vx, 3, kEps) << k.name;
    EXPECT_NEAR(v.vy, 4, kEps) << k.name;
    EXPECT_EQ(v.request, 2) << k.name;
  }
  // The placement position stays where the character was put; the screen
  // mode follows the view.
  c.m_rcPos.m_dLeft += 60;
  c.AfterMoveX();
  c.UpdateScreenRect();
  move.m_cCoord = 0;
  // The target is still 30 right of the placement, but the character now stands 60 right of it, so
  // the point is 30 to its left and the velocity turns round.
  EXPECT_NEAR(c.PointVelocity(5, 30, 40, move, cmd).vx, -3, kEps);
  world.m_ScrollX.m_dPos += 100;
  c.UpdateScreenRect();
  move.m_cCoord = 3;
  // The view's left edge has moved from 320 to 420, so the stage point 496 + 60 + 30 = 586 is now
  // at 166 on the screen.
  const cMoveVel s = c.PointVelocity(5, kCx + 60 + 30 - 420, kCy + 40 - 320, move, cmd);
  EXPECT_NEAR(s.vx, 3, kEps);
  EXPECT_NEAR(s.vy, 4, kEps);
  EXPECT_EQ(cmd.m_nLeft, 99);  // without arrival-limits-time the time stays
}

TEST_F(PointMove, AxisFlagsLocksAndTheFacing) {
  move.m_cCoord = 1;
  // An axis that is not used drops out of the distance, so the full speed of 5 goes to x.
  move.m_cUseY = 0;
  cMoveVel v = c.PointVelocity(5, -30, 40, move, cmd);
  EXPECT_NEAR(v.vx, -5, kEps);
  EXPECT_EQ(v.vy, 0);
  EXPECT_EQ(v.request, 1);
  move.m_cUseY = 1;
  // A lock works differently from an unused axis: the velocity is solved for both axes first and
  // the locked part is then set to 0. That is why y stays at 4 and does not rise to 5. With no x
  // movement left, no facing is asked for.
  move.m_cNoMoveX = 1;
  v = c.PointVelocity(5, -30, 40, move, cmd);
  EXPECT_EQ(v.vx, 0);
  EXPECT_NEAR(v.vy, 4, kEps);
  EXPECT_EQ(v.request, 0);
  move.m_cNoMoveX = 0;
  move.m_cNoMoveY = 1;
  v = c.PointVelocity(5, -30, 40, move, cmd);
  EXPECT_NEAR(v.vx, -3, kEps);
  EXPECT_EQ(v.vy, 0);
  move.m_cNoMoveY = 0;
  // On the point: no movement, no division.
  v = c.PointVelocity(5, 0, 0, move, cmd);
  EXPECT_EQ(v.vx, 0);
  EXPECT_EQ(v.vy, 0);
  EXPECT_EQ(v.request, 0);
  c.m_Def.m_cFixedFacing = 1;
  EXPECT_EQ(c.PointVelocity(5, -30, 40, move, cmd).request, 0);
}

TEST_F(PointMove, ArrivalLimitsTheTimeAndStopsOnArrival) {
  move.m_cCoord = 1;
  move.m_cStopAtTarget = 1;
  struct Case {
    double speed, x, y;
    int hold;
    int left;
    double vx, vy;
  } cases[] = {
      {5, 30, 40, 0, 10, 3, 4},  {-7, 30, 40, 0, 7, -4.2, -5.6},
      {6, 3, 4, 0, 0, 3.6, 4.8},                            // closer than a step: ends now, still moves
      {6, 3, 4, 1, 0, 0, 0},                                // ... unless stop-on-arrival
      {5, 30, 40, 1, 10, 3, 4},  {0, 30, 40, 1, 99, 0, 0},  // no speed: the time stays
  };
  // The remaining time becomes the distance divided by the size of the speed, rounded down: 50 / 5
  // = 10, and 50 / 7 gives 7 for the negative speed, which moves away from the point. With speed 6
  // and distance 5 the result is 0, so the command ends with this call.
  for (const Case& k : cases) {
    move.m_cHoldIfThere = static_cast<int8_t>(k.hold);
    // The solver writes into the same command state, so the marker is set again for each case.
    cmd.m_nLeft = 99;
    const cMoveVel v = c.PointVelocity(k.speed, k.x, k.y, move, cmd);
    EXPECT_EQ(cmd.m_nLeft, k.left) << k.speed << "," << k.x;
    EXPECT_NEAR(v.vx, k.vx, kEps) << k.speed << "," << k.x;
    EXPECT_NEAR(v.vy, k.vy, kEps) << k.speed << "," << k.x;
    if (k.hold && k.left == 0) { EXPECT_EQ(v.request, 0); }
  }
  // A locked axis is not a moving one: its velocity was 0 already; the
  // other stops.
  move.m_cHoldIfThere = 1;
  move.m_cNoMoveY = 1;
  const cMoveVel v = c.PointVelocity(6, 3, 4, move, cmd);
  EXPECT_EQ(v.vx, 0);
  EXPECT_EQ(v.vy, 0);
  // A distance far beyond the int range in sub-steps is held inside it.
  move.m_cNoMoveY = 0;
  move.m_cHoldIfThere = 0;
  // The distance is about 42,426 pixels, which at 1e-9 a call needs some 4e13 calls, far above
  // what an int holds.
  c.PointVelocity(1e-9, 30000, 30000, move, cmd);
  EXPECT_EQ(cmd.m_nLeft, INT_MAX);
}

// ---- ApplyMove ----

TEST(ApplyMove, FacingKeepFacingAndTheAnimationByPriority) {
  World world(objects_test::FloorPlan());
  cNpc& c = AddAwake(world, Facing(Walker(), 0, 1), 2, 8);
  cEdMove move = PlainMove();
  cCmdState cmd;
  c.BeginFrameRun(false);
  // The request 2 asks for a right turn, but the last argument is false and the facing is fixed,
  // so the character stays turned left.
  c.ApplyMove(cMoveVel{1.5, 0.5, 2}, cmd, move, false);
  EXPECT_EQ(c.m_nFacing, 0);  // fixed facing
  EXPECT_DOUBLE_EQ(c.m_dSpeedX, 1.5);
  EXPECT_DOUBLE_EQ(c.m_dSpeedY, 0.5);
  EXPECT_EQ(c.m_nAnimeRequest, 1);  // walking
  c.ApplyMove(cMoveVel{1, 0, 2}, cmd, move, true);
  EXPECT_EQ(c.m_nFacing, 1);  // forced
  // Speeds add up within a frame, 1.5 + 1, so several commands can move a character together.
  EXPECT_DOUBLE_EQ(c.m_dSpeedX, 2.5);
  // Keep-facing wins even over a forced turn: the next call asks for left with force and changes
  // nothing.
  move.m_cKeepFacing = 1;
  c.ApplyMove(cMoveVel{0, 0, 1}, cmd, move, true);
  EXPECT_EQ(c.m_nFacing, 1);
  move.m_cKeepFacing = 0;
  c.m_Def.m_cFixedFacing = 0;
  c.ApplyMove(cMoveVel{0, 0, 1}, cmd, move, false);
  EXPECT_EQ(c.m_nFacing, 0);
  // The standing request (priority 1) does not replace the moving one.
  move.m_cMoveAnime = 1;
  c.ApplyMove(cMoveVel{}, cmd, move, false);
  EXPECT_EQ(c.m_nAnimeRequest, 1);
  // A new frame drops the request. Without this the earlier one would stay, and the lower priority
  // of standing would hide its result.
  c.BeginFrameRun(false);
  c.m_bFlying = 1;
  c.ApplyMove(cMoveVel{}, cmd, move, false);
  EXPECT_EQ(c.m_nAnimeRequest, 2);  // standing, flying
  move.m_cMoveAnime = 0;
  // The setting picks between moving and standing, not the velocity, which is 0 here. Moving has
  // the higher priority and replaces the standing request made just before.
  c.ApplyMove(cMoveVel{}, cmd, move, false);
  EXPECT_EQ(c.m_nAnimeRequest, 3);  // moving, flying
  c.BeginFrameRun(false);
  // With 2 the move asks for no animation, so the request keeps the -1 it has at the start of a
  // frame.
  move.m_cMoveAnime = 2;
  c.ApplyMove(cMoveVel{}, cmd, move, false);
  EXPECT_EQ(c.m_nAnimeRequest, -1);
}

TEST(ApplyMove, InertiaAcceleratesTheImpactUpToTheSecondSpeed) {
  for (int n : {1, 2}) {
    World world(objects_test::FloorPlan(n));
    cNpc& c = AddAwake(world, Flyer(), 2, 3);
    cEdMove move = PlainMove();
    move.m_cInertia = 1;
    move.m_dTurnRate = 0.5;
    cCmdState cmd;
    cmd.m_dSpeed2 = 0.05;
    // With inertia the velocity acts as an acceleration, spread over the sub-steps and 60 frames:
    // 1.2 / 1 / 60 = 0.02 for one sub-step a frame, 0.01 for two.
    const double step = 1.2 / n / 60;
    c.m_bDecayImpactX = c.m_bDecayImpactY = 1;
    c.ApplyMove(cMoveVel{1.2, -1.2, 0}, cmd, move, false);
    EXPECT_NEAR(c.m_dImpactX, step, kEps) << n;
    EXPECT_NEAR(c.m_dImpactY, -step, kEps) << n;
    EXPECT_EQ(c.m_bDecayImpactX, 0);
    EXPECT_EQ(c.m_bDecayImpactY, 0);
    EXPECT_EQ(c.m_dSpeedX, 0);  // the speed pair is left alone
    // Eleven calls would add up to 0.22 or 0.11, so both levels run into the second speed of 0.05
    // and are held there, whatever the sign.
    for (int i = 0; i < 10; ++i) c.ApplyMove(cMoveVel{1.2, -1.2, 0}, cmd, move, false);
    EXPECT_DOUBLE_EQ(c.m_dImpactX, 0.05) << n;
    EXPECT_DOUBLE_EQ(c.m_dImpactY, -0.05) << n;
    // Against the impact the turn factor applies and the decay stays on.
    c.m_bDecayImpactX = 1;
    // Now the velocity opposes the impact, and the step is scaled by the turn rate of 0.5: at one
    // sub-step 0.05 - 0.02 * 0.5 = 0.04.
    c.ApplyMove(cMoveVel{-1.2, 0, 0}, cmd, move, false);
    EXPECT_NEAR(c.m_dImpactX, 0.05 - step * 0.5, kEps) << n;
    EXPECT_EQ(c.m_bDecayImpactX, 1);
  }
}

// ---- straight move ----

TEST(StraightMove, ByDirectionKeepsItsFirstVelocityUnlessItFollowsTheFacing) {
  for (int follow : {0, 1}) {
    World world(objects_test::FloorPlan());
    cNpc& c = Mover(world, Facing(Walker(), 0, 1),
                    MoveCmd(2, 100,
                            [&](cEdMove& m) {
                              m.m_cDir = 0;  // forwards
                              m.m_sSpeed = 10;
                              m.m_cFollowFacing = static_cast<int8_t>(follow);
                            }),
                    8, 8);
    const double x0 = c.m_rcPos.m_dLeft;
    world.StepFrames(2);
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, -1) << follow;
    EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, x0 - 2) << follow;
    // The direction was resolved to left on the first call and is kept as a velocity. Just the
    // following move reacts to the new facing, by mirroring that velocity.
    c.m_nFacing = 1;  // turned by something else
    world.StepFrame();
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, follow ? 1 : -1) << follow;
    // A second frame with the same facing shows that the mirroring happens once per turn and does
    // not flip the velocity back and forth.
    world.StepFrame();
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, follow ? 1 : -1) << follow;
  }
}

TEST(StraightMove, OldSwitchesOnMirroringAndLocks) {
  struct Case {
    int compat783, compat773, dest, lockX;
    double vxAfterTurn;
  } cases[] = {
      {0, 0, 1, 0, -1},  // to a point: not mirrored
      {1, 0, 1, 0, 1},   // ... mirrored under the old switch
      {0, 0, 0, 1, 0},   // the lock holds on every call
      {0, 1, 0, 1, 1},   // ... but not under the old switch
  };
  for (const Case& k : cases) {
    // The switches are set before the world is built, so they hold for the preparation of the
    // command as well as for its calls, and they go back at the end of the case.
    ScopedSwitch a(g_SystemData.Compat783, k.compat783), b(g_SystemData.Compat773, k.compat773);
    World world(objects_test::FloorPlan());
    cNpc& c = Mover(world, Facing(Walker(), 0, 1),
                    MoveCmd(2, 100,
                            [&](cEdMove& m) {
                              m.m_cDestMode = static_cast<int8_t>(k.dest);
                              m.m_cDir = 0;
                              m.m_cCoord = 1;
                              m.m_cUseX = 1;
                              m.m_cXYUnit = 1;
                              m.m_sX = -100;
                              m.m_sSpeed = 10;
                              m.m_cFollowFacing = 1;
                              m.m_cNoMoveX = static_cast<int8_t>(k.lockX);
                            }),
                    8, 8);
    world.StepFrame();
    c.m_nFacing = 1;
    // The second call is the one under test. The velocity was -1 towards the left and the
    // character now faces right, so a mirrored velocity shows as 1. In the last case that 1 gets
    // past the lock on x.
    world.StepFrame();
    EXPECT_DOUBLE_EQ(c.m_dSpeedX, k.vxAfterTurn) << k.compat783 << k.compat773 << k.dest << k.lockX;
  }
}

TEST(StraightMove, ToAPointEndsOnArrival) {
  World world(objects_test::FloorPlan());
  cNpc& c = Mover(world, Flyer(),
                  MoveCmd(2, 100,
                          [](cEdMove& m) {
                            m.m_cDestMode = 1;
                            m.m_cCoord = 1;
                            m.m_cUseX = m.m_cUseY = 1;
                            m.m_cXYUnit = 1;
                            // 36 and 48 make a distance of 60, and a speed of 30 tenths is 3
                            // pixels a frame, so arrival falls on frame 20, long before the
                            // command's own 600 frames are over.
                            m.m_sX = 36;
                            m.m_sY = -48;
                            m.m_sSpeed = 30;
                            m.m_cStopAtTarget = 1;
                          }),
                  5, 4, 7);
  const double x0 = c.m_rcPos.m_dLeft, y0 = c.m_rcPos.m_dTop;
  // Trigger 7 starts the flow once. With trigger 0 it would start again after arriving and the
  // character would move on by another offset, which the last check would catch.
  c.FireTrigger(7);
  world.StepFrames(19);
  EXPECT_TRUE(c.m_vFlowStates[0].m_bRunning);
  world.StepFrame();  // 60 pixels at 3 a frame
  EXPECT_FALSE(c.m_vFlowStates[0].m_bRunning);
  EXPECT_NEAR(c.m_rcPos.m_dLeft, x0 + 36, 1e-6);
  EXPECT_NEAR(c.m_rcPos.m_dTop, y0 - 48, 1e-6);
  world.StepFrames(3);
  EXPECT_NEAR(c.m_rcPos.m_dLeft, x0 + 36, 1e-6);
}

TEST(StraightMove, AFlyerByAngle) {
  World world(objects_test::FloorPlan());
  cNpc& c = Mover(world, Facing(Flyer(), 0, 1),
                  MoveCmd(2, 100,
                          [](cEdMove& m) {
                            m.m_cDir = 2;
                            m.m_sAngle = 90;
                            m.m_sSpeed = 20;
                          }),
                  5, 4);
  // Both flags are set by hand to show that a moving command clears them.
  c.m_bFixScreenX = c.m_bFixScreenY = 1;
  world.StepFrame();
  // Left is angle 0, and the offset of 90 turns it straight up: no x and -2 on y.
  EXPECT_NEAR(c.m_dSpeedX, 0, kEps);
  EXPECT_NEAR(c.m_dSpeedY, -2, kEps);
  EXPECT_EQ(c.m_bFixScreenX + c.m_bFixScreenY, 0);
}

// ---- ground walker ----

TEST(GroundTurnMove, KeepsWalkingInTheAirAndNotForFlyers) {
  World world(objects_test::FloorPlan());
  cNpc& c = Mover(world, Facing(Walker(), 1, 1), builder::GroundWalk(20, 100), 4, 2);
  const double x0 = c.m_rcPos.m_dLeft;
  world.StepFrames(4);
  // In the air there is no floor under either lower corner. An edge needs floor under one of them,
  // so the walker keeps its facing and covers 4 frames * 2 pixels.
  EXPECT_EQ(c.m_nFacing, 1);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, x0 + 8);
  cNpc& f = Mover(world, Facing(Flyer(), 1, 1), builder::GroundWalk(20, 100), 8, 2);
  const double fx = f.m_rcPos.m_dLeft;
  world.StepFrames(2);
  EXPECT_DOUBLE_EQ(f.m_rcPos.m_dLeft, fx);
}

TEST(GroundTurnMove, EdgeRequestsBySpeedSignAndTheOldSwitch) {
  testkit::cWorldPlan plan = objects_test::FloorPlan();
  plan.rows[9] = "....#####...........";  // floor under columns 4 to 8 only
  World world(plan);
  cNpc& c = AddAwake(world, Facing(Walker(), 1, 1), 6, 8);
  struct Case {
    double left;  // stage pixels
    double speed;
    int compat805, request;
  } cases[] = {
      {18 * 32 + 20, 1, 0, 1}, {18 * 32 + 20, -1, 0, 2}, {18 * 32 + 20, -1, 1, 1},  // floor under the left corner only
      {13 * 32 + 20, 1, 0, 2}, {13 * 32 + 20, -1, 0, 1}, {13 * 32 + 20, -1, 1, 2},  // under the right corner only
      {16 * 32, 1, 0, 0},      {22 * 32, 1, 0, 0},
  };
  for (const Case& k : cases) {
    ScopedSwitch sw(g_SystemData.Compat805, k.compat805);
    c.m_rcPos.m_dLeft = k.left;
    // The position is written directly, so the rectangle derived from it is refreshed before the
    // solver looks for the floor.
    c.RefreshRectX();
    const cMoveVel v = c.GroundTurnVelocity(k.speed);
    // With floor under the left corner only, the edge is on the right and the walker is asked to
    // turn left (1). A negative speed walks backwards, so the answer is reversed, except under the
    // old switch, which ignores the sign. With both corners on the floor, or neither, nothing is
    // asked.
    EXPECT_EQ(v.request, k.request) << k.left << " " << k.speed << " " << k.compat805;
    // At an edge the turn is just requested and this call still moves at the given speed. A bump,
    // tested next, reverses the velocity at once.
    EXPECT_DOUBLE_EQ(v.vx, k.speed);
  }
}

TEST(GroundTurnMove, ABumpTurnsAndAddsTheBumpersMovement) {
  World world(objects_test::FloorPlan());
  cNpc& c = AddAwake(world, Facing(Walker(), 1, 1), 4, 8);
  cNpc& other = AddAwake(world, Walker(), 6, 8);
  const double ox = other.m_rcPos.m_dLeft;
  struct Case {
    int id;
    double bumpX;  // the bumper's x at the bump
    double vx;
  } cases[] = {
      {other.m_nId, ox + 4, -2 - 8},  // it came 4 towards the walker: twice
      {other.m_nId, ox - 4, -2 + 4},  // it went away
      {999, ox, -2},                  // it is gone
  };
  // The turned walker moves at -2, and the distance the bumper has covered since the bump is
  // added. It went from ox + 4 to ox, that is -4, and movement towards the walker counts twice: -2
  // - 8 = -10. Movement away counts once: -2 + 4 = 2. An identity that is not found adds nothing.
  for (const Case& k : cases) {
    c.m_nFacing = 1;
    // The solver uses the bump up, resetting the flag and the identity, so both are set anew for
    // each case.
    c.m_bBumped = 1;
    c.m_nBumpId = k.id;
    c.m_dBumpX = k.bumpX;
    const cMoveVel v = c.GroundTurnVelocity(2);
    EXPECT_DOUBLE_EQ(v.vx, k.vx) << k.bumpX;
    EXPECT_EQ(v.request, 1);
    EXPECT_EQ(c.m_bBumped, 0);
    EXPECT_EQ(c.m_nBumpId, -1);
  }
  // Through the command: the walker turns even with its facing fixed.
  cCmdState cmd;
  const cFlowCmd walk = builder::GroundWalk(20, 10);
  cmd.m_pCmd = &walk;
  cmd.m_dSpeed = 2;
  c.m_nFacing = 1;
  c.m_bBumped = 1;
  c.BeginFrameRun(false);
  CmdGroundTurnMove(c, cmd);
  EXPECT_EQ(c.m_nFacing, 0);
  EXPECT_DOUBLE_EQ(c.m_dSpeedX, -2);
  // Knocked back: straight on, no turn.
  c.m_bBumped = 1;
  // During a knock-back the bump is not handled: the walker keeps its direction, and the flag
  // stays set for a later call.
  c.m_dKnockX = 3;
  c.BeginFrameRun(false);
  CmdGroundTurnMove(c, cmd);
  EXPECT_EQ(c.m_nFacing, 0);
  EXPECT_DOUBLE_EQ(c.m_dSpeedX, -2);
  EXPECT_EQ(c.m_bBumped, 1);
}

// ---- circle ----

TEST(CircleMove, SolverRadiusAnglesMirroringAndTiming) {
  struct Case {
    const char* name;
    int level, facing, radius, start, end, timing, tenths, speedTenths, mirrorX, mirrorY, rotation;
    double wantRadius, wantStart, wantEnd, wantSpeed;
    int wantTotal, wantRotation;
  } cases[] = {
      {"held at 20 half blocks", 1, 0, 25, 0, 360, 0, 10, 0, 0, 0, 0, 320, 0, 360, 6, 60, 0},
      {"negative radius is 0", 1, 0, -3, 0, 360, 0, 10, 0, 0, 0, 0, 0, 0, 360, 6, 60, 0},
      {"times n", 2, 0, 2, 90, 270, 0, 10, 0, 0, 0, 1, 64, 180, 540, 1.5, 120, 1},
      {"end below start: start - end", 1, 0, 2, 270, 90, 0, 10, 0, 0, 0, 0, 32, 270, 90, 3, 60, 0},
      {"no time runs once", 1, 0, 2, 0, 90, 0, 0, 0, 0, 0, 0, 32, 0, 90, 90, 0, 0},
      {"speed given", 2, 0, 2, 0, 180, 1, 10, 30, 0, 0, 0, 64, 0, 360, 1.5, 120, 0},
      {"speed given, none: never ends", 1, 0, 2, 0, 180, 1, 10, 0, 0, 0, 0, 32, 0, 180, 0, INT_MAX, 0},
      {"mirrored facing right", 1, 1, 2, 0, 90, 0, 10, 0, 1, 0, 0, 32, 180, 270, 1.5, 60, 1},
      {"both mirrors flip back", 1, 1, 2, 0, 90, 0, 10, 0, 1, 1, 1, 32, 180, 270, 1.5, 60, 1},
      {"facing left: no mirroring", 1, 0, 2, 0, 90, 0, 10, 0, 1, 1, 1, 32, 0, 90, 1.5, 60, 1},
      {"senses 2 and 3 are not flipped", 1, 1, 2, 0, 90, 0, 10, 0, 0, 1, 2, 32, 0, 90, 1.5, 60, 2},
  };
  for (const Case& k : cases) {
    World world(objects_test::FloorPlan(k.level));
    cNpc& c = Mover(world, Facing(Flyer(), k.facing, 1),
                    MoveCmd(4, k.tenths,
                            [&](cEdMove& m) {
                              m.Radius() = static_cast<int16_t>(k.radius);
                              m.StartAngle() = static_cast<int16_t>(k.start);
                              m.EndAngle() = static_cast<int16_t>(k.end);
                              m.m_cTiming = static_cast<int8_t>(k.timing);
                              m.m_sSpeed = static_cast<int16_t>(k.speedTenths);
                              m.m_cMirrorX = static_cast<int8_t>(k.mirrorX);
                              m.m_cMirrorY = static_cast<int8_t>(k.mirrorY);
                              m.Rotation() = static_cast<int8_t>(k.rotation);
                            }),
                    5, 4, 7);
    // Nothing has been fired or stepped, so these are the solver's own results. The radius is in
    // half blocks of 16 pixels times the sub-steps n: 2 * 16 * 2 = 64 at level 2. The speed is the
    // sweep over the total: 180 degrees in 10 tenths at level 2 is 180 / 120 = 1.5. With the speed
    // given, the total is worked out from it instead: 180 / 1.5 = 120.
    const cCmdState& s = StateOf(c);
    EXPECT_DOUBLE_EQ(s.m_dRadius, k.wantRadius) << k.name;
    EXPECT_DOUBLE_EQ(s.m_dAngleStart, k.wantStart) << k.name;
    EXPECT_DOUBLE_EQ(s.m_dAngleEnd, k.wantEnd) << k.name;
    EXPECT_DOUBLE_EQ(s.m_dSpeed, k.wantSpeed) << k.name;
    EXPECT_EQ(s.m_nTotal, k.wantTotal) << k.name;
    EXPECT_EQ(s.m_nDirCode, k.wantRotation) << k.name;
  }
}

TEST(CircleMove, AFullTurnComesBackRoundTheCircle) {
  struct Case {
    int rotation, facing;
    double quarterDy;  // after a quarter turn from the top: left and down (counter-clockwise) or up
  } cases[] = {{1, 0, 32}, {0, 0, -32}, {2, 0, -32}, {2, 1, 32}, {3, 0, 32}};
  // Senses 0 and 1 are fixed, while 2 and 3 depend on the facing: sense 2 turns like 0 when facing
  // left and like 1 when facing right, and sense 3 turns like 1 when facing left.
  for (const Case& k : cases) {
    World world(objects_test::FloorPlan());
    cNpc& c = Mover(world, Facing(Flyer(), k.facing, 0),
                    MoveCmd(4, 10,
                            [&](cEdMove& m) {
                              m.Radius() = 2;
                              m.EndAngle() = 360;
                              m.Rotation() = static_cast<int8_t>(k.rotation);
                              m.m_cMoveAnime = 2;
                            }),
                    8, 4);
    const double x0 = c.m_rcPos.m_dLeft, y0 = c.m_rcPos.m_dTop;
    // A full turn in 60 frames is 6 degrees a frame, so 15 frames make the quarter.
    world.StepFrames(15);
    // The path is made of straight steps, so the quarter point is met only roughly, within 2
    // pixels. Over a full turn the steps cancel out, which allows the tight limit below.
    EXPECT_NEAR(c.m_rcPos.m_dLeft, x0 - 32, 2.0) << k.rotation << "/" << k.facing;
    EXPECT_NEAR(c.m_rcPos.m_dTop, y0 + k.quarterDy, 2.0) << k.rotation << "/" << k.facing;
    world.StepFrames(45);
    EXPECT_NEAR(c.m_rcPos.m_dLeft, x0, 1e-6) << k.rotation << "/" << k.facing;
    EXPECT_NEAR(c.m_rcPos.m_dTop, y0, 1e-6) << k.rotation << "/" << k.facing;
    EXPECT_EQ(c.m_nFacing, k.facing);  // a circle asks for no facing
  }
  // A radius of 0 stands still; a walker circles on x only.
  World world(objects_test::FloorPlan());
  cNpc& still = Mover(world, Flyer(), MoveCmd(4, 10, [](cEdMove& m) { m.EndAngle() = 360; }), 3, 3);
  cNpc& walker = Mover(world, Walker(),
                       MoveCmd(4, 10,
                               [](cEdMove& m) {
                                 m.Radius() = 2;
                                 m.EndAngle() = 360;
                               }),
                       12, 8);
  // The walker's row is compared exactly: its vertical part must be dropped altogether, while x
  // follows the circle as it does for a flyer.
  const double sx = still.m_rcPos.m_dLeft, wy = walker.m_rcPos.m_dTop, wx = walker.m_rcPos.m_dLeft;
  world.StepFrames(15);
  EXPECT_DOUBLE_EQ(still.m_rcPos.m_dLeft, sx);
  EXPECT_DOUBLE_EQ(walker.m_rcPos.m_dTop, wy);
  EXPECT_NEAR(walker.m_rcPos.m_dLeft, wx - 32, 2.0);
}

// ---- charge ----

class ChargeMove : public ::testing::Test {
 protected:
  ChargeMove() : world(objects_test::FloorPlan()) {}
  // The flow starts by itself on the next stepped frame and the aim is taken on its first call, so
  // a test has to set target slot 1 after this returns and before it steps the world.
  cNpc& Charger(cCharaDef def, int column, int row, const std::function<void(cEdMove&)>& more = nullptr) {
    return Mover(world, def,
                 MoveCmd(5, 100,
                         [&](cEdMove& m) {
                           m.m_sSpeed = 20;
                           m.m_cTargetSlot = 1;
                           // Runs last, so a test can replace the speed and slot set above.
                           if (more) more(m);
                         }),
                 column, row);
  }
  World world;
};

TEST_F(ChargeMove, AFlyerAimsOnceAndDoesNotSteer) {
  cNpc& t = AddAwake(world, Flyer(), 10, 7);
  cNpc& c = Charger(Facing(Flyer(), 0, 0), 4, 3);
  c.SetTarget(1, &t, 1);
  world.StepFrame();
  // (6, 4) blocks away at 2 a frame.
  EXPECT_NEAR(c.m_dSpeedX, 12 / std::sqrt(52.0), kEps);
  EXPECT_NEAR(c.m_dSpeedY, 8 / std::sqrt(52.0), kEps);
  EXPECT_EQ(c.m_nFacing, 1);
  // The target jumps to the far left and its screen rectangle is brought up to date, so a charger
  // that aimed again would turn round.
  t.WarpToBlockX(0);
  t.UpdateScreenRect();
  world.StepFrames(2);
  EXPECT_NEAR(c.m_dSpeedX, 12 / std::sqrt(52.0), kEps);
  EXPECT_NEAR(c.m_dSpeedY, 8 / std::sqrt(52.0), kEps);
}

TEST_F(ChargeMove, EmptySlotStandsStillAndADeadTargetStopsTheCall) {
  cNpc& c = Charger(Flyer(), 4, 3);
  const double x0 = c.m_rcPos.m_dLeft;
  world.StepFrames(3);
  EXPECT_DOUBLE_EQ(c.m_rcPos.m_dLeft, x0);
  // An empty slot gives a velocity of 0 that still goes through the common move, and the animation
  // is requested there. A dead target, below, ends the call before that point and the request
  // stays at -1.
  EXPECT_EQ(c.m_nAnimeRequest, 3);  // still the moving animation
  cNpc& t = AddAwake(world, Flyer(), 10, 3);
  cNpc& d = Charger(Flyer(), 2, 3);
  d.SetTarget(1, &t, 1);
  t.m_bDead = 1;
  world.StepFrame();
  EXPECT_EQ(d.m_dSpeedX, 0);
  EXPECT_EQ(d.m_nAnimeRequest, -1);  // the call ended before the move
}

TEST_F(ChargeMove, AWalkerApproachesOnXAndTheAngleTurnsTheVelocity) {
  cNpc& t = AddAwake(world, Flyer(), 12, 2);
  cNpc& w = Charger(Facing(Walker(), 1, 0), 4, 8);
  w.SetTarget(1, &t, 1);
  world.StepFrame();
  // The target is also six rows higher, but a walker measures x alone and gets the full speed of 2
  // instead of a share of it.
  EXPECT_DOUBLE_EQ(w.m_dSpeedX, 2);
  EXPECT_EQ(StateOf(w).m_dVelY, 0);
  // The velocity (right, the game's angle 180) turned by 90: down (270), or
  // by 0 under the old switch: still right.
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat728, compat);
    cNpc& f = Charger(Facing(Flyer(), 0, 0), 4, 2, [](cEdMove& m) { m.m_sAngle = 90; });
    f.SetTarget(1, &t, 1);
    world.StepFrame();
    const cCmdState& s = StateOf(f);
    EXPECT_NEAR(s.m_dVelX, compat ? 2 : 0, kEps) << compat;
    EXPECT_NEAR(s.m_dVelY, compat ? 0 : 2, kEps) << compat;
  }
}

TEST_F(ChargeMove, StopOnArrivalPlacesTheFlyerOnThePoint) {
  cNpc& t = AddAwake(world, Flyer(), 6, 3);
  cNpc& c = Charger(Flyer(), 5, 3, [](cEdMove& m) {
    // 400 tenths are 40 pixels a frame, while the point is one block less 8 pixels away, 24 in
    // all. One step would overshoot, so the flyer is put on the point and its speed is 0.
    m.m_sSpeed = 400;
    m.m_cHoldIfThere = 1;
    m.m_cXYUnit = 1;
    m.m_sXOfs = -8;
  });
  c.SetTarget(1, &t, 1);
  world.StepFrame();
  c.UpdateScreenRect();
  EXPECT_EQ(c.ScreenCentreX(), t.ScreenCentreX() - 8);
  EXPECT_EQ(c.m_dSpeedX, 0);
}

// ---- homing ----

TEST(HomingMove, PreparedSlownessAndTiming) {
  World world(objects_test::FloorPlan(2));
  cNpc& c = Mover(world, Flyer(),
                  MoveCmd(6, 10,
                          [](cEdMove& m) {
                            m.HomingSlowness() = 3;
                            m.HomingSlownessStep() = 2;
                            m.m_cTiming = 1;
                            m.m_sDist = 4;
                          }),
                  5, 3);
  c.m_nPlaceParam = 0;
  // The radius field holds the slowness for this command, scaled by the sub-steps: 3 * 2 = 6.
  EXPECT_DOUBLE_EQ(StateOf(c).m_dRadius, 6);
  // The distance of 4 counts half blocks, so 64 pixels are spread over 10 tenths * 6 frames * 2
  // sub-steps = 120 calls.
  EXPECT_DOUBLE_EQ(StateOf(c).m_dSpeed, 64.0 / 120);
}

TEST(HomingMove, FollowsTheTargetsPathWithTheSlownessAsDelay) {
  for (int slowness : {3, 0, -2}) {
    World world(objects_test::FloorPlan());
    cNpc& t = AddAwake(world, Flyer(), 14, 8);
    cNpc& c = Mover(world, Walker(),
                    MoveCmd(6, 100,
                            [&](cEdMove& m) {
                              m.m_sSpeed = 10;
                              m.m_cTargetSlot = 2;
                              m.HomingSlowness() = static_cast<int16_t>(slowness);
                            }),
                    8, 8);
    c.SetTarget(2, &t, 1);
    std::vector<double> vx;
    for (int f = 0; f < 8; ++f) {
      world.StepFrame();
      vx.push_back(c.m_dSpeedX);
      if (f == 0) {
        t.WarpToBlockX(1);  // the target jumps to the left after the first sample
        t.UpdateScreenRect();
      }
    }
    // With slowness 3 the walker stands for three frames, walks right for three towards the place
    // seen on the first frame, and turns left on the seventh, although the target jumped after the
    // first. With 0 or a negative slowness there is no delay and it turns on the second frame.
    const std::vector<double> want = slowness > 0 ? std::vector<double>{0, 0, 0, 1, 1, 1, -1, -1}
                                                  : std::vector<double>{1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(vx, want) << slowness;
  }
  // No target, or a dead one: nothing.
  World world(objects_test::FloorPlan());
  cNpc& c = Mover(world, Walker(), MoveCmd(6, 100, [](cEdMove& m) { m.m_cTargetSlot = 3; }), 8, 8);
  cNpc& t = AddAwake(world, Walker(), 12, 8);
  c.SetTarget(3, nullptr, 1);
  world.StepFrame();
  // Unlike the charge, homing with an empty slot ends before the common move, so not even an
  // animation is requested.
  EXPECT_EQ(c.m_nAnimeRequest, -1);
  c.SetTarget(3, &t, 1);
  t.m_bDead = 1;
  world.StepFrame();
  EXPECT_EQ(c.m_nAnimeRequest, -1);
  t.m_bDead = 0;
  world.StepFrame();
  EXPECT_EQ(c.m_nAnimeRequest, 1);
}

// ---- off-screen avoidance ----

TEST(AvoidOffscreenMove, ComesBackIntoTheViewOnly) {
  World world(WidePlan(60));
  struct Case {
    int column, row, dir, facing;
    double vx, vy;
  } cases[] = {
      {25, 3, 2, 0, -1, 0},  // right of the view, moving left
      {5, 3, 2, 0, 0, 0},    // in view
      {25, 3, 0, 0, -1, 0},  // forwards while facing left
      {25, 3, 3, 0, 0, 0},   // moving right from the right: stays
  };
  for (const Case& k : cases) {
    cNpc& c = AddAwake(world, Facing(Flyer(), k.facing, 1), k.column, k.row);
    // The solver expects a resolved code, so forwards (0) is turned into left or right first, as
    // in the third case.
    const cMoveVel v = c.AvoidOffscreenVelocity(1, c.ResolveDirCode(k.dir, false));
    EXPECT_DOUBLE_EQ(v.vx, k.vx) << k.column << " " << k.dir;
    EXPECT_DOUBLE_EQ(v.vy, k.vy) << k.column << " " << k.dir;
  }
  // Below and above the view (rows 15 and -3 of a deeper area).
  cNpc& low = AddAwake(world, Flyer(), 5, 3);
  // 480 pixels are 15 blocks, enough to put the flyer below the view; up (6) is then the way back.
  low.m_rcPos.m_dTop += 480;
  low.RefreshRectY();
  low.UpdateScreenRect();
  EXPECT_DOUBLE_EQ(low.AvoidOffscreenVelocity(1, 6).vy, -1);
  // Without flying there is no vertical way back, so the same position gives 0.
  low.m_bFlying = 0;
  EXPECT_DOUBLE_EQ(low.AvoidOffscreenVelocity(1, 6).vy, 0);
}

TEST(AvoidOffscreenMove, KeepsUpWithTheScrollUpToTheStageEdge) {
  World world(WidePlan(60));
  world.SetScrollSpeed(2, 0);
  world.m_ScrollX.m_dPos = 800;
  world.m_ScrollX.Clamp();
  cNpc& right = AddAwake(world, Flyer(), 50, 3);  // screen left 1120 - ...
  cNpc& left = AddAwake(world, Flyer(), 2, 3);
  cNpc& edge = AddAwake(world, Flyer(), 59, 3);
  for (cNpc* c : {&right, &left, &edge}) c->UpdateScreenRect();
  // The view moves right by 2 a frame, and that is added to the way back: -1 + 2 = 1 for the
  // character on the right, 1 + 2 = 3 for the one that has to catch up from the left.
  EXPECT_DOUBLE_EQ(right.AvoidOffscreenVelocity(1, 2).vx, -1 + 2);
  EXPECT_DOUBLE_EQ(left.AvoidOffscreenVelocity(1, 3).vx, 1 + 2);
  EXPECT_DOUBLE_EQ(edge.AvoidOffscreenVelocity(1, 2).vx, 0);  // would leave the stage
  // With the scroll at rest nothing pushes the character over the stage's edge, so the same call
  // moves it left again.
  world.SetScrollSpeed(0, 0);
  EXPECT_DOUBLE_EQ(edge.AvoidOffscreenVelocity(1, 2).vx, -1);
  // Through the command.
  cNpc& c = Mover(world, Flyer(),
                  MoveCmd(7, 100,
                          [](cEdMove& m) {
                            m.m_cDir = 2;
                            m.m_sSpeed = 10;
                          }),
                  50, 4);
  c.UpdateScreenRect();
  world.StepFrame();
  EXPECT_DOUBLE_EQ(c.m_dSpeedX, -1);
}

// ---- stop, turn, jump ----

TEST(StopMove, ClearsEverySpeedAndLocksTheFrame) {
  World world(objects_test::FloorPlan());
  cNpc& c = AddAwake(world, Flyer(), 5, 3);
  // Non-zero values everywhere, the previous knock speed included, so that a field the command
  // forgets fails the loop below.
  c.m_dSpeedX = c.m_dSpeedY = c.m_dImpactX = c.m_dImpactY = c.m_dKnockX = c.m_dKnockY = c.m_dKnockYPrev = 2;
  c.m_bFixScreenX = c.m_bFixScreenY = 1;
  cCmdState cmd;
  CmdStopMove(c, cmd);
  for (double v : {c.m_dSpeedX, c.m_dSpeedY, c.m_dImpactX, c.m_dImpactY, c.m_dKnockX, c.m_dKnockY, c.m_dKnockYPrev})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(c.m_bFixScreenX + c.m_bFixScreenY, 0);
  EXPECT_EQ(c.m_bMoveLocked, 1);
}

plat::LRESULT CountSounds(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM);
// The window procedure has no other way to hand its results to the test, so they collect here and
// the test clears them before it starts.
std::vector<int> g_sounds;
plat::LRESULT CountSounds(plat::HWND, plat::UINT message, plat::WPARAM wParam, plat::LPARAM) {
  if (message == WM_SYS_SOUND) g_sounds.push_back(static_cast<int>(wParam));
  return 0;
}

TEST(TurnCommand, EachChoice) {
  World world(objects_test::FloorPlan());
  cNpc& c = AddAwake(world, Facing(Walker(), 0, 1), 5, 8);
  cNpc& t = AddAwake(world, Walker(), 9, 8);
  // The slots count from 0, so slot 0 is target 1 and slot 2 is target 3.
  c.SetTarget(0, nullptr, 1);  // target 1 empty
  c.SetTarget(2, &t, 1);       // target 3 on the right
  cFlowCmd turn = builder::Turn(builder::kTurnLeft);
  // Each turn as the first call of a command.
  auto turnOnce = [&] {
    cCmdState cmd;
    cmd.m_pCmd = &turn;
    CmdTurn(c, cmd);
  };
  struct Case {
    int choice, lastBlock, before, after;
  } cases[] = {
      {0, -1, 1, 0}, {1, -1, 0, 1}, {6, -1, 0, 1}, {7, -1, 1, 0}, {2, -1, 0, 0},  {3, -1, 1, 1},
      {10, 1, 0, 1}, {10, 0, 1, 0}, {11, 1, 1, 0}, {11, 0, 0, 1}, {10, -1, 1, 1}, {12, 0, 1, 1},
  };
  // Choices 0 and 1 turn left and right, 6 and 7 towards and away from target 3, 10 and 11 towards
  // and away from the side of the last block (0 left, 1 right). The facing is left alone where
  // there is nothing to go by: the empty target 1 for choices 2 and 3, a block side of -1, and
  // choice 12.
  for (const Case& k : cases) {
    turn.m_vParam.At(0) = k.choice;
    c.m_nLastBlockSide = k.lastBlock;
    c.m_nFacing = k.before;
    turnOnce();
    EXPECT_EQ(c.m_nFacing, k.after) << k.choice << " " << k.lastBlock;
  }
  // Target 3 on the left.
  t.WarpToBlockX(1);
  turn.m_vParam.At(0) = 6;
  c.m_nFacing = 1;
  turnOnce();
  EXPECT_EQ(c.m_nFacing, 0);
  // Without a fixed facing nothing changes.
  c.m_Def.m_cFixedFacing = 0;
  turn.m_vParam.At(0) = 1;
  turnOnce();
  // The facing was left and the choice asks for right, so the unchanged 0 shows that the turn was
  // not made.
  EXPECT_EQ(c.m_nFacing, 0);
}

TEST(TurnCommand, ItsSoundPlaysOncePerTenth) {
  plat::HWND wnd = plat::CreateWindowObject(CountSounds);
  const plat::HWND saved = hMainWnd;
  // The sound request is a message to the main window, so a window that counts replaces the global
  // handle until the world is gone, and the saved handle is put back afterwards.
  hMainWnd = wnd;
  g_sounds.clear();
  {
    World world(objects_test::FloorPlan(2));
    cFlowCmd turn = builder::Turn(builder::kTurnRight);
    turn.m_sSound = 5;
    turn.m_sTime = 3;
    cNpc& c = Mover(world, Facing(Walker(), 0, 1), turn, 5, 8, 7);
    c.FireTrigger(7);
    world.StepFrames(18);  // 3 tenths at 2 sub-steps a frame: 36 calls
    EXPECT_EQ(c.m_nFacing, 1);
  }
  // A tenth at level 2 is 6 * 2 = 12 calls, so 36 calls play the sound 3 times and not on each
  // call.
  EXPECT_EQ(g_sounds, (std::vector<int>{21, 21, 21}));
  hMainWnd = saved;
  plat::DestroyWindow(wnd);
}

TEST(JumpCommand, SolverWritesTheDurationAndTheCommandJumps) {
  for (int n : {1, 3}) {
    World world(objects_test::FloorPlan(n));
    cNpc& c = Mover(world, Walker(), builder::Jump(4), 5, 8);
    const cCmdState& s = StateOf(c);
    const int tenths = c.JumpTenthsFromHeight(4);
    EXPECT_GT(tenths, 0);
    // The solver works the duration out from the height and writes it back into the character's
    // own copy of the command. The total is that time in calls: tenths * 6 frames * n sub-steps.
    EXPECT_EQ(c.m_vFlows.At(0).m_vCmd.At(0).m_sTime, tenths) << n;
    EXPECT_EQ(s.m_nTotal, tenths * 6 * n) << n;
    EXPECT_DOUBLE_EQ(s.m_dSpeed, c.JumpSpeedFromHeight(4)) << n;
    // Up is negative on the stage, so a jump has to start with a speed below 0.
    EXPECT_LT(s.m_dSpeed, 0);
    const double y0 = c.m_rcPos.m_dTop;
    double top = y0;
    for (int f = 0; f < 5; ++f) {
      c.m_bFixScreenX = 1;
      world.StepFrame();
      top = std::min(top, c.m_rcPos.m_dTop);
    }
    EXPECT_LT(top, y0 - 8) << n;  // it landed first, then rose
    EXPECT_EQ(c.m_bFixScreenX, 0);
  }
  // Without a real result (no gravity) the speed and time are 0, and a
  // duration beyond the 16-bit time is held at its limit.
  {
    // The second argument of the plan is the gravity. With 0 no height gives a finite jump, and
    // both results fall back to 0.
    World world(objects_test::FloorPlan(1, 0.0));
    cNpc& c = Mover(world, Walker(), builder::Jump(4), 5, 8);
    EXPECT_EQ(StateOf(c).m_dSpeed, 0);
    EXPECT_EQ(StateOf(c).m_nTotal, 0);
  }
  World world(objects_test::FloorPlan(1, 1e-9));
  cNpc& c = Mover(world, Walker(), builder::Jump(100), 5, 8);
  // Makes sure that this tiny gravity really asks for more than the 16-bit time can hold;
  // otherwise the limit below would not be tested.
  ASSERT_GT(c.JumpTenthsFromHeight(100), 32767);
  EXPECT_EQ(c.m_vFlows.At(0).m_vCmd.At(0).m_sTime, 32767);
  // The total comes from the limited time, 32767 * 6 = 196,602 calls, and not from the longer
  // duration first worked out.
  EXPECT_EQ(StateOf(c).m_nTotal, 32767 * 6);
}

}  // namespace
