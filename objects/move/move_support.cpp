/*
 * Works out the velocities that steer an object on the screen and detects when it reaches its
 * target. TargetPoint supplies the point, AimBody passes it with the mover's centre to
 * AimVelocity, and ApproachX and ApproachY do the same for a single axis through ApproachAxis.
 * Results land in the cCmdState, and on arrival the mover itself is placed. The scroll is read
 * afresh from g_pStageWorld on each call, and Compat214 chooses between two ways of allowing for
 * it. The wave functions stand apart and keep their progress only in the caller's phase.
 */
#include "objects/move/move_support.h"

#include <cmath>

#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/stage_obj.h"
#include "objects/flow/flow_state.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_world.h"
#include "objects/world/step_consts.h"
#include "project/global_records.h"

using objmath::TruncToInt;

namespace {

// One scroll axis as the aiming sees it: its speed, and whether it scrolls
// right now (a speed and not held at a limit).
struct cAxisScroll {
  double speed = 0;
  bool scrolls = false;
};

cAxisScroll AxisOf(const cScrollAxis* axis) {
  cAxisScroll a;
  if (!axis) return a;
  a.speed = axis->m_dSpeed;
  a.scrolls = axis->m_dSpeed != 0 && axis->m_bAtLimit == 0;
  return a;
}

struct cScrollPair {
  cAxisScroll x, y;
};

cScrollPair CurrentScroll() {
  cScrollPair s;
  // Without a stage world both axes count as standing still, so no compensation takes place.
  if (g_pStageWorld) {
    s.x = AxisOf(&g_pStageWorld->m_ScrollX);
    s.y = AxisOf(&g_pStageWorld->m_ScrollY);
  }
  return s;
}

// Adds (sign 1) or subtracts (sign -1) the speed of each scrolling axis.
void Compensate(double& vx, double& vy, const cScrollPair& s, double sign) {
  if (s.x.scrolls) vx += sign * s.x.speed;
  if (s.y.scrolls) vy += sign * s.y.speed;
}

int DirCodeOf(double vx) { return vx > 0 ? AIM_DIR_RIGHT : vx < 0 ? AIM_DIR_LEFT : AIM_DIR_NONE; }

// Solves one axis of the interception: `a` is the longer difference (its
// velocity `va` and scroll `qa`), `b` the other. False when there is no
// solution; va and vb hold what was computed.
bool InterceptAxes(double a, double b, double qa, double qb, double u, double c, double& va, double& vb) {
  // The caller passes the longer difference as a, so 0 here means that mover and target already
  // coincide; it also guards the divisions by a.
  if (a == 0) return false;
  const double a2 = a * a;
  const double w = b * b / a2 + 1;
  const double y = (2 * qa * b * b - 2 * b * a * qb) / a2;
  const double disc = y * y - 4 * w * (c / a2 - u * u);
  // A negative discriminant means that no velocity of length u can meet the drifting target.
  if (disc < 0) return false;
  const double r = (-y - objmath::Sqrt(disc)) / (2 * w);
  va = a < 0 ? r : -r;
  if (qa - va == 0) return false;
  // t is the number of sub-steps until the longer difference closes, and vb is chosen to close the
  // other one in the same time. With a = 100, qa = 0 and va = 5, t is 20; b = 40 and qb = 1 then
  // need vb = (40 + 20) / 20 = 3.
  const double t = -a / (qa - va);
  if (t == 0) return false;
  vb = (b + t * qb) / t;
  return true;
}

// A mover that does not follow the scroll meets a target that does. False
// when there is no solution (the aim ends without a direction code).
bool Intercept(double dx, double dy, const cScrollPair& s, double& vx, double& vy) {
  // With no axis scrolling the straight aim already computed is right and stays unchanged.
  if (!s.x.scrolls && !s.y.scrolls) return true;
  const double qx = s.x.scrolls ? s.x.speed : 0;
  const double qy = s.y.scrolls ? s.y.speed : 0;
  const double u = objmath::Sqrt(vx * vx + vy * vy);
  const double cross = dx * qy - dy * qx;
  const double c = cross * cross;
  if (std::fabs(dy) >= std::fabs(dx)) return InterceptAxes(dy, dx, qy, qx, u, c, vy, vx);
  return InterceptAxes(dx, dy, qx, qy, u, c, vx, vy);
}

const cEdMove* MoveOf(const cCmdState& state) { return state.m_pCmd ? state.m_pCmd->m_spMove.get() : nullptr; }

// The centre comes from the stored screen rectangle, so it is only as fresh as the last
// UpdateScreenRect.
int CentreX(const cStageObj& o) { return o.m_rcScreen.m_nLeft + (o.m_nGfxW >> 1); }
int CentreY(const cStageObj& o) { return o.m_rcScreen.m_nTop + (o.m_nGfxH >> 1); }

// The advance of a wave phase, wrapped below 360n.
void AdvancePhase(double& phase, double step) {
  // One subtraction is enough only while the step is no larger than 360n.
  phase += step;
  const double full = 360.0 * steps::CountD();
  if (phase >= full) phase -= full;
}

}  // namespace

void TargetPoint(int& x, int& y, const cCmdState& state, const cStageObj& who) {
  const cEdMove* move = MoveOf(state);
  const bool lockX = move && move->m_cNoMoveX != 0;
  const bool lockY = move && move->m_cNoMoveY != 0;
  // With both locks set x is still written. A coordinate that is not wanted keeps the caller's
  // value, so the caller must have set it.
  const bool wantX = lockY || !lockX;
  const bool wantY = !lockY;
  if (wantX) x = CentreX(who) + TruncToInt(state.m_dOffX);
  if (wantY) y = CentreY(who) + TruncToInt(state.m_dOffY);
}

int AimVelocity(double& vx, double& vy, int& dir, const cStageObj* other, double fromX, double fromY, double toX,
                double toY, double speed, bool moverFollows, bool noDiagonal, bool stopAtTarget) {
  vx = vy = 0;
  const cScrollPair scroll = CurrentScroll();
  const bool oldScroll = g_SystemData.Compat214 != 0;
  if (!noDiagonal && speed < 0) {
    // Fleeing ignores the exact bearing: speed -4 gives about 2.83 on each axis, whose combined
    // length is 4. On equal coordinates the positive direction is taken. This path returns 0, so
    // it does not report an arrival.
    const double m = -speed * kAimDiagonal;
    vx = fromX < toX ? -m : m;
    vy = fromY < toY ? -m : m;
    dir = DirCodeOf(vx);
    if (oldScroll)
      Compensate(vx, vy, scroll, 1);
    else if (other && (other->m_bSyncScroll != 0) != moverFollows)
      Compensate(vx, vy, scroll, -1);
    return 0;
  }
  const double dx = toX - fromX, dy = toY - fromY;
  double d = objmath::Sqrt(dx * dx + dy * dy);
  // Mover and target on the same spot: dx and dy are 0, and a distance of 1 avoids dividing by 0
  // and leaves the velocity 0.
  if (d == 0) d = 1;
  vx = speed * dx / d;
  vy = speed * dy / d;
  if (oldScroll) {
    Compensate(vx, vy, scroll, 1);
  } else if (other) {
    // A target that stays behind the scroll drifts on the screen, so the scroll speed is taken
    // off. If target and mover both follow the scroll, nothing needs correcting.
    if (other->m_bSyncScroll == 0)
      Compensate(vx, vy, scroll, -1);
    else if (!moverFollows && !Intercept(dx, dy, scroll, vx, vy))
      return 0;
  }
  // Here the code is taken after the scroll correction, so it can differ from the side on which
  // the target lies.
  dir = DirCodeOf(vx);
  if (!stopAtTarget) return 0;
  const double reach = std::fabs(speed);
  // Arrival is judged per axis, not by distance: at speed 5, differences of 4 and 5 count as
  // arrived.
  return std::fabs(dx) <= reach && std::fabs(dy) <= reach ? 1 : 0;
}

int AimBody(cStageObj& mover, cCmdState& state, cStageObj* other, int targetX, int targetY, bool moverFollows,
            bool stopAtTarget) {
  // Starts from the present code because AimVelocity may return without writing one; the state
  // then keeps its old facing.
  int dir = state.m_nWantFacing;
  const int arrived = AimVelocity(state.m_dVelX, state.m_dVelY, dir, other, CentreX(mover), CentreY(mover), targetX,
                                  targetY, state.m_dSpeed, moverFollows, false, stopAtTarget);
  state.m_nWantFacing = dir;
  if (arrived && stopAtTarget) {
    mover.UpdateScreenRect();
    if (other) other->UpdateScreenRect();
    mover.SetCenterAndStop(targetX, targetY, &state);
  }
  return arrived;
}

namespace {

// The approach on one axis; `vertical` picks the axis.
int ApproachAxis(cCmdState& state, cStageObj& mover, int target, double speed, bool noScroll, bool stopAtTarget,
                 bool vertical) {
  const int centre = vertical ? CentreY(mover) : CentreX(mover);
  // A centre exactly on the target counts as beyond, so the velocity is -speed and the code on the
  // x axis is left.
  const bool beyond = centre >= target;
  double v = beyond ? -speed : speed;
  if (!noScroll && mover.m_bSyncScroll != 0 && g_SystemData.Compat214 != 0) {
    const cScrollPair scroll = CurrentScroll();
    const cAxisScroll& axis = vertical ? scroll.y : scroll.x;
    if (axis.scrolls) v += axis.speed;
  }
  if (vertical) {
    state.m_dVelY = v;
    state.m_dVelX = 0;
    state.m_nWantFacing = AIM_DIR_NONE;
  } else {
    state.m_dVelX = v;
    state.m_dVelY = 0;
    state.m_nWantFacing = beyond ? AIM_DIR_LEFT : AIM_DIR_RIGHT;
  }
  if (!stopAtTarget) return 0;
  const double gap = std::fabs(static_cast<double>(centre) - target);
  // The test is strict and leaves out the scroll: speed 4 with a gap of 4 has not arrived yet,
  // with a gap of 3 it has.
  if (!(std::fabs(speed) > gap)) return 0;
  mover.UpdateScreenRect();
  if (vertical)
    mover.SetCenterYAndStop(target, &state);
  else
    mover.SetCenterXAndStop(target, &state);
  return 1;
}

}  // namespace

int ApproachX(cCmdState& state, cStageObj& mover, int target, double speed, bool noScroll, bool stopAtTarget) {
  return ApproachAxis(state, mover, target, speed, noScroll, stopAtTarget, false);
}

int ApproachY(cCmdState& state, cStageObj& mover, int target, double speed, bool noScroll, bool stopAtTarget) {
  return ApproachAxis(state, mover, target, speed, noScroll, stopAtTarget, true);
}

namespace {
constexpr double kDegToRad = 0.017453292519943295;
}  // namespace

// The velocity belongs to the phase before the advance. As the phase moves with each call, one
// phase must not be fed to both wave functions within a sub-step. With amplitude 32, period 1, n =
// 4 and t = 0 the result is 32 x 0.01745 / 4, about 0.14.
double WaveVelocity(double amplitude, double period, double& phase, double step, double offset) {
  const double n = steps::CountD();
  const double h = period * kDegToRad;
  const double t = phase / n + offset;
  const double v = amplitude * h * objmath::Cos(h * t) / n;
  AdvancePhase(phase, step);
  return v;
}

double WaveAccel(double amplitude, double period, double& phase, double step, double offset) {
  const double n = steps::CountD();
  const double h = period * kDegToRad;
  const double t = phase / n + offset;
  // Differentiating twice brings in h and 1/n twice each, hence the second factor h / n.
  const double a = -amplitude * h * (h / n) * objmath::Sin(h * t) / n;
  AdvancePhase(phase, step);
  return a;
}
