// The commands that stop the game for a while: the game wait (kind 18,
// system kind 3) and the message (kind 19, system kind 4). Both run the
// stage's pause-thread wait loop; a message is a text pop-up, found again by
// its message ID, whose choices can be answered.
#pragma once

class cChara;
class cCmdState;
class cFlowCmd;
class cHero;

// A timer pop-up and a wait of the command's time (tenths of a second).
void RunGameWait(cChara& chara, const cFlowCmd& cmd);
// Shows, replaces or erases the message and waits for it when asked;
// `chained` follows an earlier message without a lead-in, sound or zoom.
void ShowMessage(cChara& chara, const cFlowCmd& cmd, int chained);

void CmdGameWait(cChara& chara, cCmdState& cmd);
void CmdMessage(cChara& chara, cCmdState& cmd);
int SysCmdGameWait(cHero& hero, cFlowCmd& cmd);
int SysCmdMessage(cHero& hero, cFlowCmd& cmd);

// Puts the executors and system workers into their slots.
void InstallMessageCommands();
