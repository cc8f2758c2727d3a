// Reading a character's coordinates for status operations, conditions and
// expressions, and moving a character by assigning one coordinate.
#pragma once

class cChara;
class cFlowCmd;

// Coordinate modes ("相対座標", "絶対座標", "画面座標").
enum eCoordMode : int { COORD_RELATIVE = 0, COORD_STAGE = 1, COORD_SCREEN = 2 };
// Y reference points ("キャラの中心", "キャラの中央下", "歩行なら中央下、飛行なら中心").
enum eCoordRef : int { COORD_REF_CENTRE = 0, COORD_REF_BOTTOM = 1, COORD_REF_BOTTOM_IF_WALKING = 2 };

// The centre of the graphic cell in the mode: relative to `self` (the same
// point of the command's own character; none counts as 0), in stage
// coordinates or on the screen. With the bottom reference (always for 1, for
// walking characters with 2) y is the cell's bottom - 15.
int ReadCoordX(const cChara& c, const cChara* self, int mode);
int ReadCoordY(const cChara& c, const cChara* self, int mode, int reference);

// The warp command's executor (character, command, from a status operation):
// 1 when the character was moved. Installed by the warp command's code;
// while none is installed every move by value fails.
using WarpCharaFunc = int (*)(cChara& chara, const cFlowCmd& cmd, int fromStatusOp);
extern WarpCharaFunc g_pWarpChara;

// Moves the character by assigning its X (Y) in the coordinate mode through a
// temporary warp command; the value is held in [-16384, 16384]. The warp's
// result, 0 without a character.
int WarpCharaByValue(int value, cChara* chara, int mode);
int WarpCharaByValueY(int value, cChara* chara, int mode, int reference);
// The temporary warp commands themselves.
cFlowCmd MakeWarpByValueX(int value, int mode);
cFlowCmd MakeWarpByValueY(int value, int mode, int reference);
