// The timing solvers of the circle move, the homing move and the jump, run
// when a character's flows are built: they turn the command's settings and
// the character's number into the command state's speed, sub-step count,
// radius and angles.
#pragma once

class cChara;
class cCmdState;
class cFlowCmd;

// Radius (half blocks x 16 x n, held to 0..20 half blocks), start and end
// angles (degrees x n), the rotation sense mirrored for a character facing
// right, and either the angular speed (time given) or the sub-step count
// (speed given).
void PrepareCircleMove(cChara& chara, cCmdState& state, cFlowCmd& cmd, int number);
// The slowness (calls between samples of the target, x n) and the shared
// timing solution.
void PrepareHomingMove(cChara& chara, cCmdState& state, cFlowCmd& cmd, int number);
// The jump speed from the height (parameter 2, half blocks); its duration in
// tenths is written into the command's time and the sub-step count follows.
void PrepareJump(cChara& chara, cCmdState& state, cFlowCmd& cmd, int number);
