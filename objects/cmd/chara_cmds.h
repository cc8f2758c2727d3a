// The commands that act on flows, the stage and characters: the flow
// operation (kind 16), the stage clear (17), the warp (20), the target (21),
// status operation 2 (23), vanish (24), item get (25), the graphic (26), the
// basic animation set (27) and the animation (28), with their system-command
// twins (system kinds 2, 5, 6 and 8 to 13).
#pragma once

#include <cstdint>

class cChara;
class cCmdState;
class cFlowCmd;
class cHero;

// Flow operations (parameter 0) and which flows (parameter 1).
enum eFlowOp : int { FLOWOP_START = 0, FLOWOP_END, FLOWOP_PAUSE, FLOWOP_RESUME, FLOWOP_DELETE, FLOWOP_HALT };
enum eFlowOpWhich : int { FLOWOP_THIS = 0, FLOWOP_OTHERS = 1, FLOWOP_BY_ID = 2 };

// The flow operation of the command for the character: 1 done, 2 when the
// command's conditions do not hold or the owner's target slot is empty.
int RunFlowOp(cChara& chara, const cFlowCmd& cmd);
void CmdFlowOp(cChara& chara, cCmdState& cmd);

// Fills the progress record's clear request from the command (the next stage,
// the world-map position, the next start position and facing, the clear
// option) and the stage's save-after-clear flag. 1.
int SetupStageClear(const cFlowCmd& cmd);
// SetupStageClear and the stage's end request.
void CmdStageClear(cChara& chara, cCmdState& cmd);
int SysCmdStageClear(cHero& hero, cFlowCmd& cmd);

// Moves the character at once by the command's move settings; 1 when the new
// place is free, 0 when the character was put back (or nothing moved).
// fromStatusOp: the warp assigns a coordinate for a status operation.
int WarpChara(cChara& chara, const cFlowCmd& cmd, int fromStatusOp);
void CmdWarp(cChara& chara, cCmdState& cmd);
int SysCmdWarp(cHero& hero, cFlowCmd& cmd);

// Fills a target slot of the character by the command's choice and filter.
void SetTargetByCommand(cChara& chara, const cFlowCmd& cmd);
void CmdTarget(cChara& chara, cCmdState& cmd);
int SysCmdTarget(cHero& hero, cFlowCmd& cmd);

// Status operation 2: flag statuses of a character and the scroll speeds.
// 1 done, 2 failed (an empty target slot, flying asked of a character not
// on the hero's side).
int SetStatus2(cChara& chara, const cFlowCmd& cmd);
void CmdStatusOp2(cChara& chara, cCmdState& cmd);
int SysCmdStatusOp2(cHero& hero, cFlowCmd& cmd);

// Vanish: characters or shots of a faction, or the character's descendants
// and their shots.
void VanishByCommand(cChara& chara, const cFlowCmd& cmd);
// The character's children (and theirs, to a depth of 1000) vanish, with
// their own shots when `withShots`.
void VanishChildren(cChara& chara, int depth, bool withShots);
// The character's own shots are removed.
void VanishChildShots(cChara& chara);
void CmdVanish(cChara& chara, cCmdState& cmd);
int SysCmdVanish(cHero& hero, cFlowCmd& cmd);

// Runs an item's commands for hero 1 as if taken; what they report (1 the
// stage is cleared, 2 the hero is dead) becomes the stage's end request.
int GetItemByCommand(const cFlowCmd& cmd);
void CmdItemGet(cChara& chara, cCmdState& cmd);
int SysCmdItemGet(cHero& hero, cFlowCmd& cmd);

// The graphic, the basic animation set and one animation of the character.
void SetGraphicByCommand(cChara& chara, const cFlowCmd& cmd);
void SetAnimeSetByCommand(cChara& chara, const cFlowCmd& cmd);
void RunAnimeByCommand(cChara& chara, const cFlowCmd& cmd);
// Removes every running animation of the character with that number.
void RemoveRunsOfAnime(cChara& chara, int anime);
void CmdGraphic(cChara& chara, cCmdState& cmd);
void CmdAnimeSet(cChara& chara, cCmdState& cmd);
void CmdAnime(cChara& chara, cCmdState& cmd);
int SysCmdGraphic(cHero& hero, cFlowCmd& cmd);
int SysCmdAnimeSet(cHero& hero, cFlowCmd& cmd);
int SysCmdAnime(cHero& hero, cFlowCmd& cmd);

// Puts the executors and system workers into their slots and the warp into
// g_pWarpChara.
void InstallCharaCommands();
