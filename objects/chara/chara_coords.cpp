/*
 * Reads a character's position from its screen rectangle in one of three coordinate modes, and
 * moves a character by building a temporary warp command that sets one axis. Reading adds the
 * scroll offset of g_pStageWorld for stage coordinates and subtracts the other character's point
 * for relative ones. Writing clamps the value, fills a cFlowCmd and hands it to g_pWarpChara, so
 * nothing moves until that pointer has been set.
 */
#include "objects/chara/chara_coords.h"

#include <cmath>

#include "database/cmd_kinds.h"
#include "database/ed_move.h"
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/cmd/status_table.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

WarpCharaFunc g_pWarpChara = nullptr;

namespace {

constexpr int kWarpToCoords = 5;     // "目標座標で指定"

int CellCentreX(const cChara& c) { return c.m_rcScreen.m_nLeft + c.m_nGfxW / 2; }

int CellY(const cChara& c, int reference) {
  // With reference 2 the definition's m_cFlying decides, not the character's current m_bFlying.
  const bool bottom = reference == COORD_REF_BOTTOM || (reference == COORD_REF_BOTTOM_IF_WALKING && c.m_Def.m_cFlying == 0);
  return bottom ? c.m_rcScreen.m_nBottom - 15 : c.m_rcScreen.m_nTop + c.m_nGfxH / 2;
}

int StageOffset(const cScrollAxis& axis) {
  // The position is cut toward zero before the margin comes off: m_dPos 100.7 with a margin of 2
  // gives 100 - 64 = 36.
  return static_cast<int>(std::trunc(axis.m_dPos)) - 32 * axis.m_nMargin;
}

cFlowCmd NewWarpCmd(int mode) {
  cFlowCmd cmd;
  cmd.m_cKind = CMD_WARP;
  MakeEdMove(cmd.m_spMove);
  cEdMove& m = *cmd.m_spMove;
  m.m_cDestMode = kWarpToCoords;
  m.m_cMirrorX = 0;
  m.m_cMirrorY = 0;
  if (mode >= COORD_RELATIVE && mode <= COORD_SCREEN) m.m_cCoord = static_cast<int8_t>(mode);
  return cmd;
}

// The pixel part under the old placement rule: 16 less outside relative mode.
int16_t OldPixelPart(int value, int mode) {
  // In modes 1 and 2 a value of 100 is stored as 84. The callers have clamped it already, so the
  // subtraction stays inside an int16_t.
  return static_cast<int16_t>(mode == COORD_STAGE || mode == COORD_SCREEN ? value - 16 : value);
}

int RunWarp(cChara* chara, const cFlowCmd& cmd) {
  if (!g_pWarpChara) return 0;
  return g_pWarpChara(*chara, cmd, 1);
}

}  // namespace

int ReadCoordX(const cChara& c, const cChara* self, int mode) {
  const int cx = CellCentreX(c);
  if (mode == COORD_RELATIVE) return cx - (self ? CellCentreX(*self) : 0);
  if (mode == COORD_STAGE) return g_pStageWorld ? cx + StageOffset(g_pStageWorld->m_ScrollX) : cx;
  return cx;
}

int ReadCoordY(const cChara& c, const cChara* self, int mode, int reference) {
  const int cy = CellY(c, reference);
  if (mode == COORD_RELATIVE) return cy - (self ? CellY(*self, reference) : 0);
  if (mode == COORD_STAGE) return g_pStageWorld ? cy + StageOffset(g_pStageWorld->m_ScrollY) : cy;
  return cy;
}

cFlowCmd MakeWarpByValueX(int value, int mode) {
  // The clamp has to come before the narrowing casts below, which would wrap a value such as
  // 40000.
  value = ClampTo(value, -kCoordLimit, kCoordLimit);
  cFlowCmd cmd = NewWarpCmd(mode);
  cEdMove& m = *cmd.m_spMove;
  m.m_cUseX = 1;
  m.m_cUseY = 0;
  m.m_cXYUnit = 1;
  m.m_cRefPoint = 0;
  if (g_SystemData.Compat895 == 0) {
    m.m_sX = static_cast<int16_t>(value);
    m.m_sXOfs = 0;
  } else {
    m.m_sX = 0;
    m.m_sXOfs = OldPixelPart(value, mode);
  }
  return cmd;
}

cFlowCmd MakeWarpByValueY(int value, int mode, int reference) {
  value = ClampTo(value, -kCoordLimit, kCoordLimit);
  cFlowCmd cmd = NewWarpCmd(mode);
  cEdMove& m = *cmd.m_spMove;
  m.m_cUseX = 0;
  m.m_cUseY = 1;
  if (g_SystemData.Compat895 == 0) {
    m.m_cXYUnit = 1;
    m.m_cRefPoint = static_cast<int8_t>(reference);
    m.m_sY = static_cast<int16_t>(value);
    m.m_sYOfs = 0;
  } else {
    // Under this rule the whole value travels in the offset field, and the reference argument has
    // no effect.
    m.m_sY = 0;
    m.m_sYOfs = OldPixelPart(value, mode);
  }
  return cmd;
}

int WarpCharaByValue(int value, cChara* chara, int mode) {
  if (!chara) return 0;
  return RunWarp(chara, MakeWarpByValueX(value, mode));
}

int WarpCharaByValueY(int value, cChara* chara, int mode, int reference) {
  if (!chara) return 0;
  return RunWarp(chara, MakeWarpByValueY(value, mode, reference));
}
