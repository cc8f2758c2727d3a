// The numerical support that the movement commands and the shots' paths
// share: the target point of a relative move, the velocity that aims an
// object at a point (allowing for the automatic scroll), the per-axis
// approach with its arrival test, and the sine-wave motion. Lengths are
// pixels, speeds are per movement sub-step, positions are screen
// coordinates (the centre of an object's graphic cell on the screen).
#pragma once

class cCmdState;
class cStageObj;

// 1/sqrt(2) of the diagonal path away from a target.
inline constexpr double kAimDiagonal = 0.7071067811865476;

// Direction codes written by the aiming routines.
enum eAimDir : int { AIM_DIR_NONE = 0, AIM_DIR_LEFT = 1, AIM_DIR_RIGHT = 2 };

// The centre of `who`'s graphic cell on the screen plus the state's target
// offset. With the command's lock-y set only x is written; with lock-x
// alone only y; otherwise both.
void TargetPoint(int& x, int& y, const cCmdState& state, const cStageObj& who);

// The velocity from (fromX, fromY) towards (toX, toY) at `speed` per
// sub-step; 1 when the object arrives in this step (only with
// stopAtTarget). A negative speed moves away: diagonally unless noDiagonal.
// `other` (may be null) is the object aimed at, whose following of the
// scroll is compared with the mover's (moverFollows): the velocity makes up
// for the automatic scroll, and a mover that does not follow the scroll
// intercepts a target that does. `dir` gets the direction code (eAimDir),
// except when the interception finds no solution (the result is then 0 and
// vx, vy hold what was computed so far).
int AimVelocity(double& vx, double& vy, int& dir, const cStageObj* other, double fromX, double fromY, double toX,
                double toY, double speed, bool moverFollows, bool noDiagonal, bool stopAtTarget);

// AimVelocity from the mover's screen centre to the point at the state's
// speed, into the state's velocity pair and direction code (m_nWantFacing).
// On arrival with stopAtTarget the screen rectangles of the mover and of
// `other` are refreshed and the mover is placed on the point, its velocity
// stopped. 1 on arrival.
int AimBody(cStageObj& mover, cCmdState& state, cStageObj* other, int targetX, int targetY, bool moverFollows,
            bool stopAtTarget);

// One axis towards a target coordinate at |speed|: the state's velocity on
// that axis (the other axis 0) and its direction code (1 when the centre is
// at or beyond the target, else 2; ApproachY leaves the code 0, as its
// movement asks for no facing). Unless noScroll, a mover that follows the
// scroll under the old scroll switch adds the axis' scroll speed. With
// stopAtTarget, arrival (|speed| > |centre - target|) places the mover on
// the target, its velocity stopped, and gives 1.
int ApproachX(cCmdState& state, cStageObj& mover, int target, double speed, bool noScroll, bool stopAtTarget);
int ApproachY(cCmdState& state, cStageObj& mover, int target, double speed, bool noScroll, bool stopAtTarget);

// Sine-wave motion amplitude x sin(h x t), h = period in radians per degree
// of phase, t = phase / n + offset: WaveVelocity is its change per sub-step,
// WaveAccel the change of that velocity. Both then advance the phase by
// `step`, wrapping it below 360n.
double WaveVelocity(double amplitude, double period, double& phase, double step, double offset);
double WaveAccel(double amplitude, double period, double& phase, double step, double offset);
