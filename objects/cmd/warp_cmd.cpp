// "ワープ": the character moves at once, by a direction and a distance from
// itself or from a target, or to a point in relative, stage or screen
// coordinates; a place inside a block puts it back.
#include <cmath>

#include "app/input/key_states.h"
#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/chara/chara_coords.h"
#include "objects/chara/hero.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/cmd_result.h"
#include "objects/cmd/move_cmds.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

constexpr int kWarpByDirection = 0;  // "方向と距離で指定"
// Designations 1 to 4, between these two, stand for target slots 0 to 3.
constexpr int kWarpToPoint = 5;      // "目標座標で指定"

// The direction code with the live input; a walker's diagonal is cut to its
// horizontal part only with Compat721.
int WarpDirCode(const cChara& c, int dir, bool flying) {
  int code;
  if (dir == MOVE_DIR_INPUT)
    code = DirCodeOfSlot(g_KeyStates.empty() ? 0 : cChara::GetInputDirection(g_KeyStates.At(0)));
  else
    code = c.ResolveDirCode(dir, true);
  if (g_SystemData.Compat721 && !flying) {
    if (code == MOVE_DIR_UP_LEFT || code == MOVE_DIR_DOWN_LEFT) return MOVE_DIR_LEFT;
    if (code == MOVE_DIR_UP_RIGHT || code == MOVE_DIR_DOWN_RIGHT) return MOVE_DIR_RIGHT;
  }
  return code;
}

// The displacement of d pixels along an absolute code (none for the others).
void Displacement(int code, double d, double& dx, double& dy) {
  // Indexed by the code less MOVE_DIR_LEFT, so the rows must keep the order of the direction
  // codes. The two zero rows give no movement, and a negative second number moves towards the top.
  static const int kSteps[][2] = {{-1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  dx = dy = 0;
  if (code < MOVE_DIR_LEFT || code > MOVE_DIR_DOWN_RIGHT) return;
  const int hx = kSteps[code - MOVE_DIR_LEFT][0], hy = kSteps[code - MOVE_DIR_LEFT][1];
  // Just a diagonal step has both parts non-zero; each part is then scaled by kDirDiagonal.
  const double k = hx != 0 && hy != 0 ? kDirDiagonal : 1.0;
  dx = hx * d * k;
  dy = hy * d * k;
}

void MoveXTo(cChara& c, double left) {
  c.m_rcPos.m_dLeft = left;
  c.AfterMoveX();
  c.RefreshRectX();
}

void MoveYTo(cChara& c, double top) {
  c.m_rcPos.m_dTop = top;
  c.AfterMoveY();
  c.RefreshRectY();
}

// Must run after a move, before m_rcScreen is read: WarpChara takes the fixed screen place from
// it.
void RefreshScreenRect(cChara& c) {
  if (auto* hero = dynamic_cast<cHero*>(&c))
    hero->UpdateScreenRect();
  else
    c.UpdateScreenRect();
}

double CentreX(const cChara& c) { return (c.m_rcPos.m_dLeft + c.m_rcPos.m_dRight) / 2; }
double CentreY(const cChara& c) { return (c.m_rcPos.m_dTop + c.m_rcPos.m_dBottom) / 2; }

// Designations 0 to 4: false when the target slot is empty.
bool WarpByDirection(cChara& c, const cEdMove& m, int designation) {
  const cChara* from = &c;
  if (designation != kWarpByDirection) {
    from = c.m_vTargets.At(designation - 1);
    // No place has changed yet, so the caller can return without restoring the rectangle.
    if (!from) return false;
  }
  const int code = WarpDirCode(c, m.m_cDir, from->m_bFlying != 0);
  // Distances count 16 pixels each, and the step grows with the character's place parameter:
  // distance 3, step 2 and parameter 4 give (3 + 2 * 4) * 16 = 176 pixels.
  const double d = (static_cast<double>(m.m_sDist) + static_cast<double>(m.m_sDistStep) * c.m_nPlaceParam) * 16;
  double dx = 0, dy = 0;
  Displacement(code, d, dx, dy);
  if (designation == kWarpByDirection) {
    MoveXTo(c, c.m_rcPos.m_dLeft + dx);
    MoveYTo(c, c.m_rcPos.m_dTop + dy);
  } else {
    // From a target, the two centres are lined up before the displacement counts, so differing
    // sizes do not shift the result. Half sizes and goal are worked out before the first move
    // changes the rectangle.
    const double halfW = (c.m_rcPos.m_dRight - c.m_rcPos.m_dLeft) / 2;
    const double halfH = (c.m_rcPos.m_dBottom - c.m_rcPos.m_dTop) / 2;
    const double tx = CentreX(*from) + dx, ty = CentreY(*from) + dy;
    MoveXTo(c, tx - halfW);
    MoveYTo(c, ty - halfH);
  }
  return true;
}

// One axis of a point: its offset and the centring term by the unit.
void AxisOffset(int unit, int blocks, int dots, double& offset, double& centring) {
  // Unit 0 counts blocks of 32 pixels plus dots: 3 blocks and 5 dots give 101, and the centring
  // term of 16 brings that to 117. Unit 1 adds both fields as plain pixels without centring. Other
  // units drop the offset but keep the centring.
  switch (unit) {
    case 0: offset = blocks * 32.0 + dots; centring = 16; break;
    case 1: offset = static_cast<double>(blocks) + dots; centring = 0; break;
    default: offset = 0; centring = 16; break;
  }
}

void WarpToPoint(cChara& c, const cEdMove& m, int fromStatusOp) {
  double ox = 0, oy = 0, cx = 0, cy = 0;
  AxisOffset(m.m_cXYUnit, m.m_sX, m.m_sXOfs, ox, cx);
  AxisOffset(m.m_cXYUnit, m.m_sY, m.m_sYOfs, oy, cy);
  const bool bottom = m.m_cRefPoint == COORD_REF_BOTTOM || (m.m_cRefPoint == COORD_REF_BOTTOM_IF_WALKING && !c.m_bFlying);
  const bool useX = m.m_cUseX != 0, useY = m.m_cUseY != 0;
  // Half sizes are cut to whole pixels: a width of 33 gives 16.
  const double halfW = std::trunc(c.m_nW / 2.0), halfH = std::trunc(c.m_nH / 2.0);
  const iStageWorld* world = g_pStageWorld;
  switch (m.m_cCoord) {
    case COORD_RELATIVE:
      // Mirroring depends on the facing and applies to relative offsets alone. The centring terms
      // play no part in this case.
      if (c.m_nFacing != 0) {
        if (m.m_cMirrorX) ox = -ox;
        if (m.m_cMirrorY) oy = -oy;
      }
      if (useX) MoveXTo(c, c.m_rcPos.m_dLeft + ox);
      if (useY) MoveYTo(c, c.m_rcPos.m_dTop + oy);
      break;
    case COORD_STAGE: {
      // This rule places by block first and then adds the dots. It reads the block fields
      // directly, so the unit has no effect here.
      if (g_SystemData.Compat822 || (fromStatusOp && g_SystemData.Compat895)) {
        if (useX) {
          c.WarpToBlockX(m.m_sX);
          MoveXTo(c, c.m_rcPos.m_dLeft + m.m_sXOfs);
        }
        if (useY) {
          c.WarpToBlockY(m.m_sY, 1);
          MoveYTo(c, c.m_rcPos.m_dTop + m.m_sYOfs);
        }
        break;
      }
      // The stage's margin is counted in blocks and lies before the stage's own origin, so it is
      // added to the point.
      const double mx = world ? world->m_ScrollX.m_nMargin * 32.0 : 0;
      const double my = world ? world->m_ScrollY.m_nMargin * 32.0 : 0;
      if (useX) MoveXTo(c, mx + ox - halfW + cx + 0.5);
      // With the bottom as reference, unit 0, no margin, block 3 and height 48, the top is 96 - 48
      // + 16 + 16 + 0.5 = 80.5. The feet then stand at 128.5, by the lower edge of that block at
      // 128.
      if (useY) MoveYTo(c, bottom ? my + oy - c.m_nH + 16 + cy + 0.5 : my + oy - halfH + cy + 0.5);
      break;
    }
    case COORD_SCREEN: {
      // Adding the scroll position, cut to whole pixels, turns a screen point into a stage point.
      const double sx = world ? std::trunc(world->m_ScrollX.m_dPos) : 0;
      const double sy = world ? std::trunc(world->m_ScrollY.m_dPos) : 0;
      if (g_SystemData.Compat822) {
        // The graphic cell's top-left lands on the point.
        if (useX) MoveXTo(c, ox + sx + c.m_nGfxOffX);
        if (useY) MoveYTo(c, oy + sy + c.m_nGfxOffY);
        break;
      }
      const double lift = g_SystemData.Compat894 ? 32 : 16;
      if (useX) MoveXTo(c, ox + sx - halfW + cx + 0.5);
      if (useY) MoveYTo(c, bottom ? oy + sy - c.m_nH + lift + cy + 0.5 : oy + sy - halfH + cy + 0.5);
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Returns 1 when the warp stands, and 0 when there is no move record, the target slot is empty or
// the place is blocked. A designation outside 0 to 5 moves nothing but still goes through the
// block test.
int WarpChara(cChara& c, const cFlowCmd& cmd, int fromStatusOp) {
  const cEdMove* m = cmd.m_spMove.get();
  if (!m) return 0;
  // Cleared before the target and block tests, so a warp that fails also releases a fixed screen
  // place.
  c.m_bFixScreenX = c.m_bFixScreenY = 0;
  const cRectD saved = c.m_rcPos;
  const int designation = m->m_cDestMode;
  if (designation >= kWarpByDirection && designation < kWarpToPoint) {
    if (!WarpByDirection(c, *m, designation)) return 0;
  } else if (designation == kWarpToPoint) {
    WarpToPoint(c, *m, fromStatusOp);
  }
  RefreshScreenRect(c);
  if (g_pStageWorld && g_pStageWorld->IsPlaceBlocked(c)) {
    // The whole rectangle is put back, then the derived rectangles are refreshed from it, the
    // screen one last.
    c.m_rcPos = saved;
    c.RefreshRectX();
    c.RefreshRectY();
    RefreshScreenRect(c);
    return 0;
  }
  // A walker loses its vertical speed on arrival; a flying character keeps it.
  if (!c.m_bFlying) c.m_dSpeedY = 0;
  if (designation == kWarpToPoint && m->m_cCoord == COORD_SCREEN) {
    c.m_bFixScreenX = c.m_bFixScreenY = 1;
    c.m_nFixScreenX = c.m_rcScreen.m_nLeft;
    c.m_nFixScreenY = c.m_rcScreen.m_nTop;
  }
  return 1;
}

namespace {
void WarpAndReport(cChara& chara, const cFlowCmd& cmd) {
  const int moved = WarpChara(chara, cmd, 0);
  // The result is written just when the command asks for it: 1 for moved, 2 for not moved.
  if (cmd.m_vParam.At(0)) WriteCmdResult(moved ? 1 : 2);
}
}  // namespace

void CmdWarp(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) WarpAndReport(chara, *cmd.m_pCmd);
}

int SysCmdWarp(cHero& hero, cFlowCmd& cmd) {
  WarpAndReport(hero, cmd);
  return 0;
}
