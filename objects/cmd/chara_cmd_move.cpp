// The routines the movement commands share on a character: the first-call
// angle, offset and direction, the velocities by direction, angle and point,
// the ground walker's turn, the approach of a target, the way back into the
// view, and the common application of a velocity.
#include <algorithm>
#include <climits>
#include <cmath>

#include "app/input/key_states.h"
#include "database/block_def.h"
#include "database/ed_move.h"
#include "objects/chara/chara.h"
#include "objects/cmd/move_cmds.h"
#include "objects/move/move_support.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

using objmath::TruncToInt;

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// The facing a direction code asks for: left for the codes that go left,
// right for those that go right, none for up and down.
int RequestOf(int code) {
  switch (code) {
    case MOVE_DIR_LEFT:
    case MOVE_DIR_UP_LEFT:
    case MOVE_DIR_DOWN_LEFT: return AIM_DIR_LEFT;
    case MOVE_DIR_RIGHT:
    case MOVE_DIR_UP_RIGHT:
    case MOVE_DIR_DOWN_RIGHT: return AIM_DIR_RIGHT;
    default: return AIM_DIR_NONE;
  }
}

// The unit steps of an absolute direction code (x right, y down); false for
// codes that give no movement.
bool StepsOf(int code, int& hx, int& hy) {
  // The rows follow the order of the codes from MOVE_DIR_LEFT on, so the table and that
  // enumeration must change together.
  static const int kSteps[][2] = {{-1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  // FRONT_Y and BACK_Y depend on the facing and must pass through ResolveDirCode first.
  if (code < MOVE_DIR_LEFT || code > MOVE_DIR_DOWN_RIGHT || code == MOVE_DIR_FRONT_Y || code == MOVE_DIR_BACK_Y)
    return false;
  hx = kSteps[code - MOVE_DIR_LEFT][0];
  hy = kSteps[code - MOVE_DIR_LEFT][1];
  return true;
}

// The angle of a code (0 points left, 90 up), or false.
bool BaseAngleOf(int code, double& angle) {
  switch (code) {
    case MOVE_DIR_LEFT: angle = 0; return true;
    case MOVE_DIR_RIGHT: angle = 180; return true;
    case MOVE_DIR_UP: angle = 90; return true;
    case MOVE_DIR_DOWN: angle = 270; return true;
    case MOVE_DIR_UP_LEFT: angle = 45; return true;
    case MOVE_DIR_DOWN_LEFT: angle = 315; return true;
    case MOVE_DIR_UP_RIGHT: angle = 135; return true;
    case MOVE_DIR_DOWN_RIGHT: angle = 225; return true;
    default: return false;
  }
}

// The direction code of a direction slot of the key state's run logs
// (0 none, 1 left, 2 right, 3 up, 4 down, 5 up-left, 6 down-left, 7
// up-right, 8 down-right, 9 any).
int CodeOfSlot(int slot) {
  static const int kCodes[] = {MOVE_DIR_NONE,      MOVE_DIR_LEFT,     MOVE_DIR_RIGHT,
                               MOVE_DIR_UP,        MOVE_DIR_DOWN,     MOVE_DIR_UP_LEFT,
                               MOVE_DIR_DOWN_LEFT, MOVE_DIR_UP_RIGHT, MOVE_DIR_DOWN_RIGHT};
  // Slot 9 (any) lies past the table and gives no direction, like other numbers out of range.
  return slot >= 0 && slot < static_cast<int>(std::size(kCodes)) ? kCodes[slot] : MOVE_DIR_NONE;
}

// The per-axis acceleration of the inertia mode: against the current impact
// velocity the turn factor applies, along it the axis' decay stops; the
// result is held to +-limit.
void Accelerate(double& impact, int32_t& decay, double value, double turnRate, double limit) {
  // An impact of 0 opposes nothing, so a start from rest takes the second branch.
  const bool opposed = (impact < 0 && value > 0) || (impact > 0 && value < 0);
  if (opposed) {
    impact += SubstepsToSeconds(value) * turnRate;
  } else {
    // The full value is gained over one second: 3 at two sub-steps per frame adds 0.025 each time,
    // and 120 sub-steps make 3. A value of 0 also comes here and stops the decay.
    impact += value / steps::CountD() / 60;
    decay = 0;
  }
  // std::clamp needs its low bound not above the high one, so a negative limit is made positive
  // first.
  const double l = std::fabs(limit);
  impact = std::clamp(impact, -l, l);
}

}  // namespace

// Spreads numbered objects over a range of angles: step 30, number 3 and angle 10 give 100, or 260
// when mirrored. Mirroring goes by the facing in the definition, not the current one.
int cChara::GetCmdAngle(const cEdMove& move) const {
  int64_t angle = static_cast<int64_t>(move.m_sAngleStep) * m_nPlaceParam + move.m_sAngle;
  if (move.m_cAngleMirror && m_Def.m_cFacing != 0) angle = 360 - angle;
  // Mirroring an angle of 0 gives 360, which wraps back to 0 here. Negative angles are returned as
  // they are.
  if (angle >= 360) angle %= 360;
  return static_cast<int>(angle);
}

void cChara::GetCmdOffset(const cEdMove& move, double& x, double& y) const {
  // Unit 0 counts whole cells, with the fine offset still in pixels: 2 cells and 5 pixels make 69.
  // Mirroring then negates the whole sum.
  const int scale = move.m_cXYUnit == 0 ? 32 : 1;
  x = static_cast<double>(move.m_sX) * scale + move.m_sXOfs;
  y = static_cast<double>(move.m_sY) * scale + move.m_sYOfs;
  if (m_Def.m_cFacing != 0) {
    if (move.m_cMirrorX) x = -x;
    if (move.m_cMirrorY) y = -y;
  }
}

int DirCodeOfSlot(int slot) { return CodeOfSlot(slot); }

int cChara::ResolveDirCode(int code, bool liveInput) const {
  const bool right = m_nFacing != 0;
  switch (code) {
    case MOVE_DIR_FRONT: return right ? MOVE_DIR_RIGHT : MOVE_DIR_LEFT;
    case MOVE_DIR_BACK: return right ? MOVE_DIR_LEFT : MOVE_DIR_RIGHT;
    case MOVE_DIR_FRONT_Y: return right ? MOVE_DIR_DOWN : MOVE_DIR_UP;
    case MOVE_DIR_BACK_Y: return right ? MOVE_DIR_UP : MOVE_DIR_DOWN;
    case MOVE_DIR_INPUT: break;
    default: return code;
  }
  // Slot 0 stands if there is no key state or running flow, and so resolves to no direction.
  int slot = 0;
  if (liveInput) {
    if (!g_KeyStates.empty()) slot = GetInputDirection(g_KeyStates.At(0));
  } else if (g_pStageWorld && g_pStageWorld->m_pCurFlow) {
    slot = g_pStageWorld->m_pCurFlow->m_nStartDir;
  }
  const int resolved = CodeOfSlot(slot);
  // A walker's diagonals become plain left or right. Up and down stay, but DirVelocity gives a
  // walker no movement for them.
  if (m_bFlying) return resolved;
  if (resolved == MOVE_DIR_UP_LEFT || resolved == MOVE_DIR_DOWN_LEFT) return MOVE_DIR_LEFT;
  if (resolved == MOVE_DIR_UP_RIGHT || resolved == MOVE_DIR_DOWN_RIGHT) return MOVE_DIR_RIGHT;
  return resolved;
}

cMoveVel cChara::DirVelocity(double speed, int code) const {
  cMoveVel v;
  int hx = 0, hy = 0;
  if (!StepsOf(code, hx, hy)) return v;
  // A walker with a diagonal code also gets the diagonal factor on x, although its y part is
  // dropped.
  const double k = hx != 0 && hy != 0 ? kDirDiagonal : 1.0;
  v.vx = hx * speed * k;
  if (m_bFlying) v.vy = hy * speed * k;
  // The request follows the code and not the sign of the speed, so a negative speed moves the
  // character backwards without turning it.
  if (!m_Def.m_cFixedFacing) v.request = RequestOf(code);
  return v;
}

cMoveVel cChara::AngleVelocity(double speed, int code, double angleOffset) const {
  cMoveVel v;
  double base = 0;
  if (!BaseAngleOf(code, base)) return v;
  const double a = (base + angleOffset) * kDegToRad;
  // Angle 0 points left and y grows downwards, hence both minus signs: 90 gives a vy of -speed,
  // which is up. The offset turns the movement, but the facing request still follows the plain
  // code.
  v.vx = -objmath::Cos(a) * speed;
  if (m_bFlying) v.vy = -objmath::Sin(a) * speed;
  if (!m_Def.m_cFixedFacing) v.request = RequestOf(code);
  return v;
}

cMoveVel cChara::PointVelocity(double speed, double x, double y, const cEdMove& move, cCmdState& cmd) const {
  cMoveVel v;
  const cScrollAxis* ax = g_pStageWorld ? &g_pStageWorld->m_ScrollX : nullptr;
  const cScrollAxis* ay = g_pStageWorld ? &g_pStageWorld->m_ScrollY : nullptr;
  const double scrollX = ax ? ax->m_dPos : 0, scrollY = ay ? ay->m_dPos : 0;
  // The distance is measured from the centre of the graphic, taken back from screen to stage
  // coordinates by adding the scroll.
  const double cx = m_rcScreen.m_nLeft + m_nGfxW / 2 + scrollX;
  const double cy = m_rcScreen.m_nTop + m_nGfxH / 2 + scrollY;
  // Unless the unit is 1, cases 2 and 3 aim at the middle of a cell, 16 pixels in.
  const double cell = move.m_cXYUnit == 1 ? 0 : 16;
  double dx = 0, dy = 0;
  // The point is relative to the home position (0), to the current place (1), to the stage past
  // its margin cells (2) or to the scrolled view (3). Other values leave the distance at 0 and
  // give no movement.
  switch (move.m_cCoord) {
    case 0:
      dx = m_dHomeX + x - cx;
      dy = m_dHomeY + y - cy;
      break;
    case 1:
      dx = x;
      dy = y;
      break;
    case 2:
      dx = (ax ? ax->m_nMargin * 32.0 : 0) + x + cell - cx;
      dy = (ay ? ay->m_nMargin * 32.0 : 0) + y + cell - cy;
      break;
    case 3:
      dx = scrollX + x + cell - cx;
      dy = scrollY + y + cell - cy;
      break;
    default: break;
  }
  // An unused axis is dropped before the distance is taken, so it does not slow the other one.
  if (!move.m_cUseX) dx = 0;
  if (!move.m_cUseY) dy = 0;
  const double dist = objmath::Sqrt(dx * dx + dy * dy);
  // The distance guards the division. With dx 30, dy 40 and speed 5, the distance is 50 and the
  // velocity 3 and 4.
  if (dist != 0) {
    v.vx = dx / dist * speed;
    v.vy = dy / dist * speed;
  }
  // A locked axis is zeroed only after the split, so the other keeps just its share: with x locked
  // in that case, y still moves at 4, not 5.
  if (move.m_cNoMoveX) v.vx = 0;
  if (move.m_cNoMoveY) v.vy = 0;
  if (!m_Def.m_cFixedFacing) v.request = v.vx >= 1e-8 ? AIM_DIR_RIGHT : v.vx <= -1e-8 ? AIM_DIR_LEFT : AIM_DIR_NONE;
  if (move.m_cStopAtTarget && speed != 0) {
    // The command lasts until it arrives (a count past the int range never ends).
    const double frames = std::trunc(dist / std::fabs(speed));
    // The bound is tested before the cast, because converting a double too large for an int is
    // undefined. A distance of 50 at speed 5 gives 10 steps.
    cmd.m_nLeft = frames >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(frames);
    // Less than one step is left, so holding still avoids overshooting the point; the facing
    // request goes too, so that the character does not turn on the spot.
    if (cmd.m_nLeft <= 0 && move.m_cHoldIfThere) {
      if (move.m_cUseX && !move.m_cNoMoveX) {
        v.vx = 0;
        v.request = AIM_DIR_NONE;
      }
      if (move.m_cUseY && !move.m_cNoMoveY) v.vy = 0;
    }
  }
  return v;
}

cMoveVel cChara::GroundTurnVelocity(double speed) {
  cMoveVel v;
  v.vx = FacingSign() * speed;
  // A bump is answered before the ledge test: the walker turns round and moves back at once.
  if (m_bBumped) {
    v.request = m_nFacing != 0 ? AIM_DIR_LEFT : AIM_DIR_RIGHT;
    v.vx = -v.vx;
    if (cChara* other = m_nBumpId >= 0 ? FindCharaById(m_nBumpId) : nullptr) {
      const double moved = other->m_rcPos.m_dLeft - m_dBumpX;
      // Pushed on by the character bumped into: twice its movement.
      const bool against = (moved < 0 && v.vx < 0) || (moved > 0 && v.vx > 0);
      // After the turn, with vx at -2, a bumped character that moved by -1.5 gives -5, and one
      // that moved by 1.5 gives -0.5.
      v.vx += against ? 2 * moved : moved;
    }
    // The record is cleared so that one bump causes one turn.
    m_bBumped = 0;
    m_nBumpId = -1;
    m_dBumpX = 0;
    return v;
  }
  if (!g_pStageWorld) return v;
  const int rows = g_pStageWorld->m_ScrollY.m_nMapExtent;
  // Picks the row under the feet: a bottom of 351 gives 352, and 352 >> 5 is row 11. The clamp
  // keeps the row inside the map, and gives 0 for a map without rows.
  const int row = std::clamp(TruncToInt(m_rcPos.m_dBottom + 1.1) >> 5, 0, std::max(0, rows - 1));
  auto solid = [&](double x) {
    const cBlockDef* b = g_pStageWorld->BlockAt(TruncToInt(x) >> 5, row);
    return b && b->IsActive(m_nPassGroup) != 0;
  };
  const bool left = solid(m_rcPos.m_dLeft), right = solid(m_rcPos.m_dRight);
  // With ground under both edges there is no ledge, and with none under either the walker is in
  // the air; neither case turns it.
  if (left == right) return v;
  // Only the side with ground is safe to head for. A walker with a negative speed moves against
  // its facing, so it must face the other way to get there. This sub-step's velocity is unchanged;
  // only the facing is requested.
  const bool backwards = speed < 0 && !g_SystemData.Compat805;
  if (left)
    v.request = backwards ? AIM_DIR_RIGHT : AIM_DIR_LEFT;
  else
    v.request = backwards ? AIM_DIR_LEFT : AIM_DIR_RIGHT;
  return v;
}

int cChara::ApproachTarget(cCmdState& cmd, cChara* target, int x, int y, const cEdMove& move) {
  const bool lockX = move.m_cNoMoveX != 0, lockY = move.m_cNoMoveY != 0;
  const bool stop = move.m_cHoldIfThere != 0;
  // A walker cannot approach vertically, so locking x alone already leaves it nothing to do.
  if (lockX && (lockY || !m_bFlying)) {
    cmd.m_dVelX = cmd.m_dVelY = 0;
    cmd.m_nWantFacing = AIM_DIR_NONE;
    return 0;
  }
  // With one axis left the approach runs on that axis alone, and the target itself matters only to
  // AimBody.
  if (!m_bFlying || lockY) return ApproachX(cmd, *this, x, cmd.m_dSpeed, false, stop);
  if (lockX) return ApproachY(cmd, *this, y, cmd.m_dSpeed, false, stop);
  return AimBody(*this, cmd, target, x, y, m_bSyncScroll != 0, stop);
}

cMoveVel cChara::AvoidOffscreenVelocity(double speed, int code) const {
  cMoveVel v;
  int hx = 0, hy = 0;
  if (!StepsOf(code, hx, hy)) return v;
  const iStageWorld* w = g_pStageWorld;
  // An axis that scrolls: the tests look at the view after this sub-step's
  // scroll and the velocity keeps up with it, up to the stage's edges.
  auto axis = [&](const cScrollAxis* a, int h, int nearEdge, int farEdge, double low, double high, double& out) {
    if (h == 0) return;
    // An axis that is stopped or at its limit counts as not scrolling.
    const double s = a && a->m_dSpeed != 0 && a->m_bAtLimit == 0 ? a->m_dSpeed : 0;
    // Going left with s = 2, a near edge of 610 gives 608 and no movement, while 611 gives 609 and
    // counts as outside. At speed 5 the velocity is then -5 + 2 = -3.
    const bool outside = h < 0 ? nearEdge - s > (a && a->m_nKind == 1 ? 448 : 608) : farEdge - s < 32;
    if (!outside) return;
    out = h * speed + s;
    if (s != 0 && a) {
      if (out < 0 && low <= a->m_nOrigin) out = 0;
      if (out > 0 && high >= a->m_nEnd - 1) out = 0;
    }
  };
  axis(w ? &w->m_ScrollX : nullptr, hx, m_rcScreen.m_nLeft, m_rcScreen.m_nRight, m_rcPos.m_dLeft, m_rcPos.m_dRight,
       v.vx);
  if (m_bFlying)
    axis(w ? &w->m_ScrollY : nullptr, hy, m_rcScreen.m_nTop, m_rcScreen.m_nBottom, m_rcPos.m_dTop, m_rcPos.m_dBottom,
         v.vy);
  if (!m_Def.m_cFixedFacing && v.vx != 0) v.request = RequestOf(code);
  return v;
}

void cChara::RequestAnime(int kind, int priority) {
  // A request of equal priority replaces the earlier one; only a lower one is refused.
  if (priority < m_nAnimeRequestPri) return;
  m_nAnimeRequest = kind;
  m_nAnimeRequestPri = priority;
}

void cChara::ApplyMove(const cMoveVel& v, cCmdState& cmd, const cEdMove& move, bool forceFacing) {
  // forceFacing overrides the definition's fixed facing but not the command's own m_cKeepFacing.
  if ((!m_Def.m_cFixedFacing || forceFacing) && !move.m_cKeepFacing) {
    if (v.request == AIM_DIR_LEFT) m_nFacing = 0;
    if (v.request == AIM_DIR_RIGHT) m_nFacing = 1;
  }
  if (!move.m_cInertia) {
    // The velocity is added rather than assigned, so movement already in the speed is kept.
    m_dSpeedX += v.vx;
    m_dSpeedY += v.vy;
  } else {
    // With inertia the velocity acts as an acceleration on the impact, and m_dSpeed2 is the cap on
    // each axis.
    Accelerate(m_dImpactX, m_bDecayImpactX, v.vx, move.m_dTurnRate, cmd.m_dSpeed2);
    Accelerate(m_dImpactY, m_bDecayImpactY, v.vy, move.m_dTurnRate, cmd.m_dSpeed2);
  }
  const bool flying = m_bFlying != 0;
  // The moving animation asks with priority 2 and the standing one with 1, so a command that asks
  // for standing cannot displace a moving request already made.
  if (move.m_cMoveAnime == 0) RequestAnime(flying ? 3 : 1, 2);
  if (move.m_cMoveAnime == 1) RequestAnime(flying ? 2 : 0, 1);
}
