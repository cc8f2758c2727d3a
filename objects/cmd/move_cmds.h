// The movement commands of flows (kinds 2 to 10): walking, flying, circling,
// charging, homing, coming back into view, stopping, turning and jumping.
// Each executor runs once per sub-step while its command runs; the first
// call works the velocity out from the command's move settings and every
// call hands it to cChara::ApplyMove.
#pragma once

class cChara;
class cCmdState;

// A velocity per sub-step with the facing it asks for (0 none, 1 left,
// 2 right).
struct cMoveVel {
  double vx = 0, vy = 0;
  int request = 0;
};

// Direction codes of the move settings (the direction labels' order).
enum eMoveDir : int {
  MOVE_DIR_FRONT = 0,
  MOVE_DIR_BACK = 1,
  MOVE_DIR_LEFT = 2,
  MOVE_DIR_RIGHT = 3,
  MOVE_DIR_FRONT_Y = 4,
  MOVE_DIR_BACK_Y = 5,
  MOVE_DIR_UP = 6,
  MOVE_DIR_DOWN = 7,
  MOVE_DIR_UP_LEFT = 8,
  MOVE_DIR_DOWN_LEFT = 9,
  MOVE_DIR_UP_RIGHT = 10,
  MOVE_DIR_DOWN_RIGHT = 11,
  MOVE_DIR_INPUT = 12,
  MOVE_DIR_NONE = -1,  // an input direction with no key held
};

// 1/sqrt(2) of the diagonal direction codes.
inline constexpr double kDirDiagonal = 0.7071068;
// The direction code of a direction slot of the key state (0 none, 1 left,
// 2 right, 3 up, 4 down, 5 up-left, 6 down-left, 7 up-right, 8 down-right);
// MOVE_DIR_NONE for none or another slot.
int DirCodeOfSlot(int slot);

void CmdStraightMove(cChara& chara, cCmdState& cmd);
void CmdGroundTurnMove(cChara& chara, cCmdState& cmd);
void CmdCircleMove(cChara& chara, cCmdState& cmd);
void CmdChargeMove(cChara& chara, cCmdState& cmd);
void CmdHomingMove(cChara& chara, cCmdState& cmd);
void CmdAvoidOffscreenMove(cChara& chara, cCmdState& cmd);
void CmdStopMove(cChara& chara, cCmdState& cmd);
void CmdTurn(cChara& chara, cCmdState& cmd);
void CmdJump(cChara& chara, cCmdState& cmd);

// Puts the nine executors into their slots of the command table (slots
// already filled are left alone).
void InstallMoveCommands();
