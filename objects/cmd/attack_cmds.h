// The attack and summon commands (kinds 11 to 15): when to fire or summon
// while the command runs, the command's sound, one sword per sword command,
// and the counts of created objects into the flow variables.
#pragma once

class cChara;
class cCmdState;

void CmdShot(cChara& chara, cCmdState& cmd);
void CmdSword(cChara& chara, cCmdState& cmd);
void CmdSummonBlock(cChara& chara, cCmdState& cmd);
void CmdSummonChara(cChara& chara, cCmdState& cmd);
void CmdSummonItem(cChara& chara, cCmdState& cmd);

// Characters of the faction lists whose own conditions hold, not vanished
// and with HP above 0; the shots and swords of the faction lists not marked
// for removal.
int CountLiveCharas();
int CountLiveShots();

// Puts the five executors into their slots.
void InstallAttackCommands();
