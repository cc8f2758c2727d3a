/*
 * Converts a command's settings and a character's number into the figures a cCmdState runs on,
 * with radii, angles and slowness scaled by the sub-step count n. The circle and homing solvers
 * leave everything untouched when the command has no m_spMove. The circle needs one half of its
 * timing in the state beforehand, m_nTotal when m_cTiming is 0 and m_dSpeed otherwise, and derives
 * the other. The jump works from the command's parameter instead and also writes to the command.
 */
#include "objects/move/move_prepare.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/flow/flow_state.h"
#include "objects/world/obj_math.h"
#include "objects/world/step_consts.h"

namespace {

// Half blocks a circle's radius may take.
constexpr int kMaxCircleRadius = 20;

// A sub-step count from a quotient: its magnitude, or a command that does
// not end by itself when the quotient is no number or outside the int range.
int CountFromQuotient(double q) {
  // The range is checked before the cast, since converting a double that does not fit an int is
  // undefined.
  if (!objmath::IsFinite(q) || std::fabs(q) >= static_cast<double>(INT_MAX)) return INT_MAX;
  const int t = static_cast<int>(q);
  return t < 0 ? -t : t;
}

}  // namespace

void PrepareCircleMove(cChara& chara, cCmdState& state, cFlowCmd& cmd, int number) {
  if (!cmd.m_spMove) return;
  cEdMove& move = *cmd.m_spMove;
  const double n = steps::CountD();
  int offset = 0;
  if (chara.m_nFacing != 0) {
    if (move.m_cMirrorX) offset = 180;
    // Each mirror flag that is set swaps codes 0 and 1, so two flags cancel out; other codes stay
    // as they are.
    for (int8_t flag : {move.m_cMirrorX, move.m_cMirrorY})
      if (flag && (state.m_nDirCode == 0 || state.m_nDirCode == 1)) state.m_nDirCode = 1 - state.m_nDirCode;
  }
  const int64_t radius = static_cast<int64_t>(number) * move.RadiusStep() + move.Radius();
  state.m_dRadius = static_cast<double>(std::clamp<int64_t>(radius, 0, kMaxCircleRadius)) * 16 * n;
  const double start = (offset + static_cast<double>(move.StartAngleStep()) * number + move.StartAngle()) * n;
  const double end = (offset + static_cast<double>(move.EndAngleStep()) * number + move.EndAngle()) * n;
  state.m_dAngleStart = start;
  state.m_dAngleEnd = end;
  // The base angles alone decide the order, so the per-number steps can make the span negative;
  // CountFromQuotient takes the magnitude.
  const double span = move.EndAngle() > move.StartAngle() ? end - start : start - end;
  if (move.m_cTiming == 0) {
    // No time at all still runs once: the one execution covers the span.
    const int count = state.m_nTotal != 0 ? state.m_nTotal : 1;
    // A full turn with n = 4 spans 1440; over 240 sub-steps the speed is 1440 / 240 / 4 = 1.5
    // degrees.
    state.m_dSpeed = span / count / n;
    return;
  }
  state.m_nTotal = state.m_dSpeed != 0 ? CountFromQuotient(span / state.m_dSpeed / n) : INT_MAX;
}

void PrepareHomingMove(cChara& /*chara*/, cCmdState& state, cFlowCmd& cmd, int number) {
  if (!cmd.m_spMove) return;
  cEdMove& move = *cmd.m_spMove;
  state.m_dRadius = (static_cast<double>(move.HomingSlownessStep()) * number + move.HomingSlowness()) * steps::CountD();
  if (move.m_cTiming != 0) state.SolveMoveTiming(cmd, number);
}

void PrepareJump(cChara& chara, cCmdState& state, cFlowCmd& cmd, int /*number*/) {
  const int8_t height = static_cast<int8_t>(std::clamp(cmd.m_vParam.At(2), INT8_MIN, INT8_MAX));
  state.m_dSpeed = chara.JumpSpeedFromHeight(height);
  const int tenths = chara.JumpTenthsFromHeight(height);
  cmd.m_sTime = static_cast<int16_t>(std::clamp(tenths, INT16_MIN, INT16_MAX));
  // The count follows the stored whole tenths, not the exact arc: 2 tenths with n = 4 give 48.
  const int64_t total = static_cast<int64_t>(cmd.m_sTime) * 6 * steps::Count();
  state.m_nTotal = static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}
