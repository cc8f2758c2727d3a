/*
 * Moves, turns, stops or launches a character for the flow command running on it. Most executors
 * take the same path: drop the screen override, fetch the move settings, work out a velocity and
 * hand it to ApplyMove. What must last from call to call sits in the command state: the started
 * flag guards the one-time setup, and the straight, charge and homing moves keep their velocity
 * and facing request there. The ground turn, circle and off-screen moves work their velocity out
 * anew on each call.
 */
#include "objects/cmd/move_cmds.h"

#include <algorithm>
#include <cmath>

#include "app/scene/frame_requests.h"
#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/move/move_support.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

using objmath::TruncToInt;

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;

// Null when there is no command record or when it carries no move settings; the callers then leave
// without moving.
const cEdMove* MoveOf(const cCmdState& cmd) { return cmd.m_pCmd ? cmd.m_pCmd->m_spMove.get() : nullptr; }

// Each executor calls this on every path, ahead of any early return, so the override ends even
// when the command then does nothing.
void ClearScreenOverride(cChara& c) { c.m_bFixScreenX = c.m_bFixScreenY = 0; }

// The running command's velocity pair and facing request.
cMoveVel Kept(const cCmdState& cmd) { return cMoveVel{cmd.m_dVelX, cmd.m_dVelY, cmd.m_nWantFacing}; }

void Keep(cCmdState& cmd, const cMoveVel& v) {
  cmd.m_dVelX = v.vx;
  cmd.m_dVelY = v.vy;
  cmd.m_nWantFacing = v.request;
}

// A purely vertical velocity asks for no facing, so the request is none at exactly 0.
int DirCodeOf(double vx) { return vx > 0 ? AIM_DIR_RIGHT : vx < 0 ? AIM_DIR_LEFT : AIM_DIR_NONE; }

// The target of the settings' slot (bounds-tested), or null.
cChara* SlotTarget(cChara& c, const cEdMove& move) { return c.m_vTargets.At(move.m_cTargetSlot); }

// The point of a target the charge and homing head for: its graphic-cell
// centre plus the command's offset, on the axes the locks leave (the
// others stay on the mover's own centre).
void PointOf(const cChara& mover, const cChara& target, const cCmdState& cmd, int& x, int& y) {
  x = mover.ScreenCentreX();
  y = mover.ScreenCentreY();
  TargetPoint(x, y, cmd, target);
}

}  // namespace

void CmdStraightMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  if (!move) return;
  const bool flying = c.m_bFlying != 0;
  cMoveVel v;
  // Direction, angle and target offset are read on the first call only; later calls carry on with
  // the kept velocity.
  if (!cmd.m_bStarted) {
    cmd.m_bStarted = 1;
    cmd.m_dAngle = c.GetCmdAngle(*move);
    if (move->m_cDestMode == 1) c.GetCmdOffset(*move, cmd.m_dOffX, cmd.m_dOffY);
    if (move->m_cDestMode == 0) {
      const int code = c.ResolveDirCode(cmd.m_nDirCode, false);
      v = cmd.m_dAngle != 0 ? c.AngleVelocity(cmd.m_dSpeed, code, cmd.m_dAngle) : c.DirVelocity(cmd.m_dSpeed, code);
    } else {
      v = c.PointVelocity(cmd.m_dSpeed, cmd.m_dOffX, cmd.m_dOffY, *move, cmd);
    }
    if (!flying) v.vy = 0;
  } else {
    v = Kept(cmd);
    // Tested again on each call, because the character may have stopped flying since the velocity
    // was kept.
    if (!flying) v.vy = 0;
    // A turn since the last call reverses the whole velocity, not just its horizontal part: (3,
    // -1) asking for right becomes (-3, 1) asking for left. Moves towards a point do this only
    // with Compat783.
    const bool mirrors = g_SystemData.Compat783 || move->m_cDestMode == 0;
    if (mirrors && move->m_cFollowFacing && c.m_Def.m_cFixedFacing && c.m_nFacing != cmd.m_nLastFacing) {
      v.vx = -v.vx;
      v.vy = -v.vy;
      v.request = v.request == AIM_DIR_LEFT ? AIM_DIR_RIGHT : v.request == AIM_DIR_RIGHT ? AIM_DIR_LEFT : AIM_DIR_NONE;
    }
  }
  // The locks act before the velocity is kept, so a locked axis is still 0 on the next call.
  if (!g_SystemData.Compat773) {
    if (move->m_cNoMoveX) v.vx = 0;
    if (move->m_cNoMoveY) v.vy = 0;
  }
  Keep(cmd, v);
  c.ApplyMove(v, cmd, *move, false);
  // Taken after ApplyMove, so that a facing set during the move itself is not seen as a turn next
  // time.
  cmd.m_nLastFacing = c.m_nFacing;
}

void CmdGroundTurnMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  // This move is for walkers only; a flying character gets no ApplyMove call from it.
  if (!move || c.m_bFlying) return;
  cMoveVel v;
  if (c.m_dKnockX != 0)
    v.vx = c.FacingSign() * cmd.m_dSpeed;  // no turning while knocked back
  else
    v = c.GroundTurnVelocity(cmd.m_dSpeed);
  c.ApplyMove(v, cmd, *move, true);
}

void CmdCircleMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  if (!move || cmd.m_dRadius == 0) return;
  if (!cmd.m_bStarted) {
    cmd.m_bStarted = 1;
    // Each axis has its own phase, and both begin at the same start angle.
    cmd.m_dWaveA = cmd.m_dWaveB = cmd.m_dAngleStart;
  }
  // 0 clockwise, 1 counter-clockwise, 2 and 3 by the facing.
  const bool left = c.m_nFacing == 0;
  // Facing left, code 2 runs clockwise and code 3 counter-clockwise; facing right it is the other
  // way round. The facing is read on each call, so a turn on the way changes the sense.
  bool counter = false;
  switch (cmd.m_nDirCode) {
    case 1: counter = true; break;
    case 2: counter = !left; break;
    case 3: counter = left; break;
    default: break;
  }
  // The speed is used twice, for the phase step and as a factor on the resulting velocity, so a
  // speed of 0 gives no movement.
  const double w = cmd.m_dSpeed;
  const double step = w * steps::CountD();
  cMoveVel v;
  if (!move->m_cNoMoveX) v.vx = -WaveVelocity(cmd.m_dRadius, 1, cmd.m_dWaveA, step, 0) * w;
  // The sense of rotation enters only here, as two vertical phases half a turn apart. A walker
  // keeps just the horizontal swing.
  if (c.m_bFlying && !move->m_cNoMoveY)
    v.vy = -WaveVelocity(cmd.m_dRadius, 1, cmd.m_dWaveB, step, counter ? 90 : 270) * w;
  c.ApplyMove(v, cmd, *move, false);
}

void CmdChargeMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  if (!move) return;
  cChara* target = SlotTarget(c, *move);
  // A dead target ends the movement at once, while a missing one still reaches ApplyMove below.
  if (target && target->m_bDead) return;
  if (!cmd.m_bStarted) {
    cmd.m_bStarted = 1;
    cmd.m_dAngle = c.GetCmdAngle(*move);
    c.GetCmdOffset(*move, cmd.m_dOffX, cmd.m_dOffY);
    cmd.m_dVelX = cmd.m_dVelY = 0;
    cmd.m_nWantFacing = AIM_DIR_NONE;
    // The aim is taken once. With no target on the first call the velocity stays 0 for the rest of
    // the command, even if the slot is filled later.
    if (target) {
      int x = 0, y = 0;
      PointOf(c, *target, cmd, x, y);
      c.ApproachTarget(cmd, target, x, y, *move);
      const double u = objmath::Sqrt(cmd.m_dVelX * cmd.m_dVelX + cmd.m_dVelY * cmd.m_dVelY);
      // An angle of 0 skips the rotation, so Compat728 has no effect on it; a zero velocity has no
      // direction to rotate.
      if (cmd.m_dAngle != 0 && u != 0) {
        // The aimed velocity's own angle in the game's convention (0 left, 90
        // up: velocity = -(cos, sin) x speed) is its atan2 + 180; the
        // command's angle is added to it (the old switch adds 90 less).
        const double dir = objmath::Atan2(cmd.m_dVelY, cmd.m_dVelX) * kRadToDeg;
        // Velocity (3, 0) with angle 90 gives 90 + 0 + 180 = 270 and so (0, 3), the same speed
        // turned by 90 degrees. With Compat728 the sum is 180 and the velocity stays (3, 0).
        const double a = (cmd.m_dAngle + dir + (g_SystemData.Compat728 ? 90 : 180)) * kDegToRad;
        cmd.m_dVelX = -u * objmath::Cos(a);
        cmd.m_dVelY = -u * objmath::Sin(a);
        // The rotation can swap left and right, so the facing request is derived again from the
        // new velocity.
        cmd.m_nWantFacing = DirCodeOf(cmd.m_dVelX);
      }
    }
  }
  // A walker does not rise or sink by a charge.
  if (!c.m_bFlying) cmd.m_dVelY = 0;
  c.ApplyMove(Kept(cmd), cmd, *move, false);
}

void CmdHomingMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  if (!move) return;
  cChara* target = SlotTarget(c, *move);
  // Unlike the charge, homing does not call ApplyMove without a target. The start is also put off,
  // so the offset is read on the first call that has a living one.
  if (!target || target->m_bDead) return;
  const bool first = !cmd.m_bStarted;
  if (first) {
    cmd.m_bStarted = 1;
    c.GetCmdOffset(*move, cmd.m_dOffX, cmd.m_dOffY);
  }
  int x = 0, y = 0;
  PointOf(c, *target, cmd, x, y);
  // Negative values count as 0 and fractions are cut, so 2.9 becomes 2. At 0 the aim is renewed on
  // every call.
  const int slowness = TruncToInt(std::max(0.0, cmd.m_dRadius));
  if (slowness == 0) {
    c.ApproachTarget(cmd, target, x, y, *move);
  } else if (first) {
    // The first call only samples the target's place; the velocity in the command state is left as
    // it is.
    cmd.m_qPoints.clear();
    cmd.m_qPoints.emplace_back(x, y);
    cmd.m_nCalls = 0;
  } else if (++cmd.m_nCalls >= slowness) {
    // Every s-th call: towards the point sampled s calls ago.
    cmd.m_nCalls = 0;
    // With a slowness of 3, call 1 samples, call 4 aims at the point of call 1 and samples again,
    // and call 7 aims at the point of call 4. Calls between keep the last velocity.
    const auto oldest = cmd.m_qPoints.empty() ? std::make_pair(x, y) : cmd.m_qPoints.front();
    c.ApproachTarget(cmd, target, oldest.first, oldest.second, *move);
    cmd.m_qPoints.emplace_back(x, y);
    // Brings the queue back to the one newest sample, which the next aim will use.
    if (cmd.m_qPoints.size() > 1) cmd.m_qPoints.pop_front();
  }
  if (!c.m_bFlying) cmd.m_dVelY = 0;
  c.ApplyMove(Kept(cmd), cmd, *move, false);
}

void CmdAvoidOffscreenMove(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  const cEdMove* move = MoveOf(cmd);
  if (!move) return;
  cMoveVel v = c.AvoidOffscreenVelocity(cmd.m_dSpeed, c.ResolveDirCode(cmd.m_nDirCode, false));
  if (!c.m_bFlying) v.vy = 0;
  c.ApplyMove(v, cmd, *move, false);
}

void CmdStopMove(cChara& c, cCmdState&) {
  // Own speed, impact and knock-back are separate pairs, and all must be cleared for the character
  // to stand still.
  c.m_dSpeedX = c.m_dSpeedY = 0;
  c.m_dImpactX = c.m_dImpactY = 0;
  c.m_dKnockX = c.m_dKnockY = 0;
  ClearScreenOverride(c);
  c.m_bMoveLocked = 1;
  c.ClearKnockY();
}

void CmdTurn(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  if (!c.m_Def.m_cFixedFacing || !cmd.m_pCmd) return;
  // The sound and the turn once per tenth of a second (6n sub-steps): on the
  // calls between, the facing other commands give the character stays.
  const bool first = cmd.m_nCalls == 0;
  // Counted before the early return, or the turn would never come round again. With 2 sub-steps
  // the cycle is 12 calls, and the 1st and 13th act.
  cmd.m_nCalls = (cmd.m_nCalls + 1) % (6 * steps::Count());
  if (!first) return;
  // Plays before the target or block side is checked, so it is heard even when the facing then
  // stays.
  PlaySysSound16(cmd.m_pCmd->m_sSound);
  const int choice = cmd.m_pCmd->m_vParam.empty() ? 0 : cmd.m_pCmd->m_vParam.At(0);
  auto face = [&](bool right) { c.m_nFacing = right ? 1 : 0; };
  if (choice == 0 || choice == 1) {
    face(choice == 1);
  } else if (choice >= 2 && choice <= 9) {
    // Choices pair up by target slot: 2 and 3 use slot 0, 8 and 9 use slot 3. The even one faces
    // the target, the odd one turns away.
    const cChara* t = c.m_vTargets.At((choice - 2) / 2);
    if (!t) return;
    const double mine = (c.m_rcPos.m_dLeft + c.m_rcPos.m_dRight) / 2;
    const double its = (t->m_rcPos.m_dLeft + t->m_rcPos.m_dRight) / 2;
    const bool towards = choice % 2 == 0;
    // With the target at 120 and the character at 100, choice 2 faces right and choice 3 left.
    // Equal centres count as a target on the left.
    face((its > mine) == towards);
  } else if (choice == 10 || choice == 11) {
    // Any side other than 0 or 1 leaves the facing alone. Side 1 gives right for choice 10 and
    // left for 11; side 0 gives the opposite.
    if (c.m_nLastBlockSide != 0 && c.m_nLastBlockSide != 1) return;
    face((c.m_nLastBlockSide == 1) == (choice == 10));
  }
}

void CmdJump(cChara& c, cCmdState& cmd) {
  ClearScreenOverride(c);
  c.Jump(cmd);
}

void InstallMoveCommands() {
  static const struct {
    int kind;
    CmdExecutor run;
  } kSlots[] = {{CMD_LINE_MOVE, CmdStraightMove},         {CMD_GROUND_TURN_MOVE, CmdGroundTurnMove},
                {CMD_CIRCLE_MOVE, CmdCircleMove},         {CMD_RUSH_MOVE, CmdChargeMove},
                {CMD_HOMING_MOVE, CmdHomingMove},         {CMD_AVOID_OFFSCREEN_MOVE, CmdAvoidOffscreenMove},
                {CMD_STOP_MOVE, CmdStopMove},             {CMD_TURN, CmdTurn},
                {CMD_JUMP, CmdJump}};
  // A slot already filled (a test's stand-in) is left as it is.
  for (const auto& s : kSlots)
    if (!GetCmdExecutor(s.kind)) SetCmdExecutor(s.kind, s.run);
}
