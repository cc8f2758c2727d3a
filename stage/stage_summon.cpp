/*
 * Adds blocks, characters and items to the stage while it is being played, at positions given in
 * stage pixels. A block summon rounds its position to a map cell and places, erases or toggles
 * there, with BlockHitsChara deciding whether a protected character stands in the way. Characters
 * and items are built directly in the global lists and removed again if their setup mark rejects
 * them. CountTrueBlocks counts the blocks of the map that are present.
 */
#include <climits>

#include "database/ed_shot.h"
#include "objects/world/obj_math.h"
#include "objects/world/stage_lists.h"
#include "project/global_records.h"
#include "project/stage_globals.h"
#include "stage/stage.h"

namespace {

// The two switches after the block mode of a block summon: the placing fails
// where a hero (first) or an ordinary character (second) would be covered.
bool ProtectsHeroes(const cEdShot& s) { return s.m_cShotOpt26 != 0; }
bool ProtectsCharas(const cEdShot& s) { return s.m_cShotOpt27 != 0; }

enum eBlockSummon { BLOCK_PLACE = 0, BLOCK_ERASE = 1, BLOCK_TOGGLE = 2 };

}  // namespace

// Reads the block from the map, so the new block must already be written there. Returns 1 when a
// protected character overlaps the cell. Overlapped heroes get m_nTypeChange = 2 even if they are
// not protected.
int cStage::BlockHitsChara(int cell, int column, int row, const cEdShot& settings) {
  const cBlockDef& block = g_BlockMap.At(cell).m_Block;
  // The edges count as touching, so the far ones are drawn in by 0.1: column 2 spans 64 to 95.9,
  // and a character whose left edge is at 96 is clear of it.
  const double l = column * 32.0, t = row * 32.0, r = l + 32 - 0.1, b = t + 32 - 0.1;
  auto counts = [&](cChara& c) {
    if (c.m_bDead) return false;
    if (block.IsActive(c.m_nPassGroup) == 0) return false;
    if (c.m_bFlying && (g_SystemData.Compat837 || c.m_nMoveMode == 0)) return false;
    const cRectD& p = c.m_rcPos;
    return p.m_dLeft <= r && p.m_dRight >= l && p.m_dTop <= b && p.m_dBottom >= t;
  };
  for (cHero& h : g_Heroes) {
    if (!counts(h)) continue;
    h.m_nTypeChange = 2;
    if (ProtectsHeroes(settings)) return 1;
  }
  for (cNpc& c : g_Npcs) {
    if (!c.m_bActive || !counts(c)) continue;
    if (ProtectsCharas(settings)) return 1;
  }
  return 0;
}

void cStage::SummonBlockAt(double x, double y, int, const cEdShot& settings, const cBlockDef& def) {
  // Rounds to the nearest cell: x = 47 gives 63 >> 5 = 1, and x = 48 gives 64 >> 5 = 2.
  const int column = objmath::TruncToInt(x + 16.5) >> 5, row = objmath::TruncToInt(y + 16.5) >> 5;
  const int64_t index = column + (static_cast<int64_t>(row) << m_ScrollX.m_nShift);
  if (column < 0 || row < 0 || index >= g_BlockMap.Count()) return;
  cMapCell& cell = g_BlockMap[static_cast<int>(index)];
  const bool holds = cell.m_Block.m_sGraphic != 0 && CheckBlockConds(cell);
  // A cell with a setting refuses every mode, erasing included. Without Compat637 it does so only
  // while its block is present and its conditions hold.
  if (g_SystemData.Compat637 ? cell.m_Block.m_cSetting != 0 : holds && cell.m_Block.m_cSetting != 0) return;

  auto erase = [&] {
    CopyBlockRecord(cell.m_Block, g_PlayStage.m_vBlockPalette.At(0));
    cell.m_cSaved = 0;
  };
  // 1 when a protected character made the placing fail.
  auto place = [&] {
    const bool protect = ProtectsHeroes(settings) || ProtectsCharas(settings);
    cMapCell old;
    // Saved before the overwrite, so a failed placing can put back both the block and m_cSaved.
    if (protect) CopyMapCell(old, cell);
    CopyBlockRecord(cell.m_Block, def);
    cell.m_cSaved = 0;
    // The call stands first so that it runs without protection too, for the mark it leaves on
    // heroes.
    if (BlockHitsChara(static_cast<int>(index), column, row, settings) && protect) {
      CopyMapCell(cell, old);
      return 1;
    }
    return 0;
  };
  switch (settings.m_cBlockMode) {
    case BLOCK_PLACE: place(); break;
    case BLOCK_ERASE: erase(); break;
    case BLOCK_TOGGLE: {
      // A cell already in m_vChangedCells is not toggled again. A failed placing is not entered,
      // so that cell can still be tried later.
      for (int32_t changed : m_vChangedCells)
        if (changed == index) return;
      int failed = 0;
      if (holds)
        erase();
      else
        failed = place();
      if (!failed) m_vChangedCells.push_back(static_cast<int32_t>(index));
      break;
    }
    default: break;
  }
}

void cStage::SummonCharaAt(double x, double y, int facing, cChara* owner, const cEdShot& settings,
                           const cCharaDef& def, int faction) {
  cCharaDef copy = def;
  copy.m_cFaction = static_cast<uint8_t>(faction);
  if (settings.m_cReverseFacing) facing = 1 - facing;
  copy.m_cFacing = static_cast<uint8_t>(facing);
  const int copies = static_cast<int8_t>(copy.m_cExtraSummons);
  const int steps = g_PlayStage.m_nSteps > 0 ? g_PlayStage.m_nSteps : 1;
  for (int i = 0; i <= copies; ++i) {
    cNpc& c = g_Npcs.emplace_back();
    c.Setup(m_nNextObjId, copy, nullptr, objmath::TruncToInt(x), objmath::TruncToInt(y), 0, 0, i, owner);
    const double dx = copy.CalcOffsetX(i, c.m_nFacing), dy = copy.CalcOffsetY(i, c.m_nFacing);
    // Setup was given whole pixels; this puts the fractions of x and y back and adds the copy's
    // offset.
    c.m_rcPos.m_dLeft = x + dx;
    c.m_rcPos.m_dTop = y + dy;
    c.AfterMoveX();
    c.AfterMoveY();
    c.SavePrevRect();
    if (c.m_nSetupMark != INT_MAX) {
      g_Npcs.pop_back();
      m_BlockCharas.Forget();
      continue;
    }
    c.m_bParentReport = owner && settings.m_cHitTrigger ? 1 : 0;
    c.m_cParentFlowId = static_cast<uint8_t>(settings.m_cHitFlowId);
    // With a life of 10 and 4 steps this gives 10 * 6 * 4 = 240.
    if (settings.m_cUseLife) c.m_nLife = settings.m_sLife * 6 * steps;
    // Entered only after the rejection test above, as the list keeps a pointer that pop_back would
    // leave dangling.
    if (c.m_nPassGroup >= 0 && c.m_nPassGroup < kFactionCount) m_vFactionCharas[c.m_nPassGroup].push_back(&c);
    c.RegisterLinks(owner);
    c.UpdateScreenRect();
    ++m_nNextObjId;
  }
}

void cStage::SummonItemAt(double x, double y, int, const cEdShot& settings, const cItemDef& def) {
  cItemDef copy = def;
  cItem& item = g_Items.emplace_back();
  item.Setup(m_nNextObjId, copy, 0);
  // (x, y) is the item's graphic cell, as the cell of a placed item: its body
  // (the stage's item box) lies at the cell's offsets, placed as PlaceAtBlock
  // places it, and its box and block extents follow.
  item.m_rcPos.m_dLeft = x + item.m_nGfxOffX + 0.5;
  item.m_rcPos.m_dTop = y + item.m_nGfxOffY;
  item.ClampX(CLAMP_TO_OUTER);
  item.ClampY(CLAMP_TO_OUTER);
  if (item.m_nSetupMark != INT_MAX) {
    g_Items.pop_back();
    return;
  }
  if (settings.m_cUseLife) item.m_nLife = settings.m_sLife * 6 * (g_PlayStage.m_nSteps > 0 ? g_PlayStage.m_nSteps : 1);
  item.UpdateScreenRect();
  ++m_nNextObjId;
}

int cStage::CountTrueBlocks() {
  int n = 0;
  // The extents include the margin on both sides, so taking one off and starting at the other
  // leaves the stage's own blocks.
  const int w = m_ScrollX.m_nMapExtent - kStageMarginBlocks, h = m_ScrollY.m_nMapExtent - kStageMarginBlocks;
  for (int row = kStageMarginBlocks; row < h; ++row)
    for (int col = kStageMarginBlocks; col < w; ++col) {
      const int index = col + (row << m_ScrollX.m_nShift);
      if (index >= g_BlockMap.Count()) continue;
      cMapCell& cell = g_BlockMap[index];
      if (cell.m_Block.m_sGraphic != 0 && CheckBlockConds(cell)) ++n;
    }
  return n;
}
