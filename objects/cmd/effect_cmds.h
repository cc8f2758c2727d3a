// The presentation commands of flows (kinds 29 to 36) and their system
// workers (items, system kinds 14 to 21): effects, character and screen
// effects, the screen colour, the background layers, sound and music.
#pragma once

class cChara;
class cCmdState;
class cFlowCmd;
class cHero;

struct cStagePoint {
  double x, y;
};

// The stage position of the top-left of an object of w x h placed by display
// mode (0 screen centre, 1 the character's centre, 2 hero 1's centre, 3/4
// screen coordinates as the top-left/centre, 5/6 stage coordinates as the
// top-left/centre) in `unit` (0 blocks, 1 dots), moved by (dx, dy).
cStagePoint PlaceByDisplayMode(int w, int h, const cChara* chara, int mode, int unit, int x, int y, int dx, int dy);

// Each returns 0 (the item's list goes on).
int ShowEffectByCommand(cChara& chara, const cFlowCmd& cmd);
int StartCharaEffectByCommand(cChara& chara, const cFlowCmd& cmd);
int StartScreenEffectByCommand(cChara& chara, const cFlowCmd& cmd);
// Pictures: objects/picture_cmd.cpp.
int ShowPictureByCommand(cChara& chara, const cFlowCmd& cmd);
int SetScreenColorByCommand(cChara& chara, const cFlowCmd& cmd);
int SetBackgroundByCommand(cChara& chara, const cFlowCmd& cmd);
int PlaySoundByCommand(cChara& chara, const cFlowCmd& cmd);
int PlayBgmByCommand(cChara& chara, const cFlowCmd& cmd);

void CmdEffect(cChara& chara, cCmdState& cmd);
void CmdCharaEffect(cChara& chara, cCmdState& cmd);
void CmdScreenEffect(cChara& chara, cCmdState& cmd);
void CmdPicture(cChara& chara, cCmdState& cmd);
void CmdScreenColor(cChara& chara, cCmdState& cmd);
void CmdBackground(cChara& chara, cCmdState& cmd);
void CmdSound(cChara& chara, cCmdState& cmd);
void CmdBgm(cChara& chara, cCmdState& cmd);

// Fills the executor slots and system slots of these commands.
void InstallEffectCommands();
