/*
 * Decides whether the condition lists of blocks, characters and items hold, and sets the activity
 * flags from the result. The block, character and item checks share one latch rule and differ in
 * their subject: a character is judged by itself, blocks and items by the hero. UpdateConditions
 * zeroes the activation groups, hands them to the area test of the active characters, and runs the
 * on-screen activation in a second pass, after all areas were tested. A block definition is traced
 * back to its map cell to reach the latch.
 */
#include "database/block_def.h"
#include "objects/flow/cond_check.h"
#include "objects/flow/flow_state.h"
#include "objects/shot/shot.h"
#include "objects/world/stage_lists.h"
#include "stage/stage.h"

namespace {

// A list that is empty holds; one that holds once for good and has held
// holds without evaluation; otherwise it is evaluated and latches.
template <typename Eval>
bool CheckLatched(const cCondVector& conds, int once, uint8_t& latch, Eval eval) {
  if (conds.empty()) return true;
  if (once && latch) return true;
  if (!eval()) return false;
  // Set on any success, but it is read just for lists that hold once for good.
  latch = 1;
  return true;
}

}  // namespace

bool cStage::CheckCondList(const cCondVector& conds, int mode, cChara* subject, int32_t* extra) {
  // The leading :: is needed, or the member would call itself.
  return ::CheckCondList(conds, mode, subject, extra);
}

bool cStage::CheckCond(const cCond& cond, cChara* subject, int32_t* extra) { return ::CheckCond(cond, subject, extra); }

bool cStage::CheckFlowConds(cFlowState& flow, cChara* subject) { return ::CheckFlowConds(flow, subject); }

bool cStage::CheckBlockConds(cMapCell& cell) {
  const cBlockDef& b = cell.m_Block;
  return CheckLatched(b.m_vCond, b.m_cCondOnce, cell.m_cSaved,
                      [&] { return ::CheckCondList(b.m_vCond, b.m_cCondMode, Hero(), nullptr); });
}

bool cStage::CheckCharaConds(cChara& chara) {
  const cCharaDef& d = chara.m_Def;
  // Works on a local copy because the helper takes a byte by reference; the copy must be written
  // back afterwards or the latch is lost.
  uint8_t latch = chara.m_bOwnCondLatched ? 1 : 0;
  const bool holds =
      CheckLatched(d.m_vCond, d.m_cCondOnce, latch, [&] { return ::CheckCondList(d.m_vCond, d.m_cCondMode, &chara, nullptr); });
  chara.m_bOwnCondLatched = latch;
  return holds;
}

bool cStage::CheckItemConds(cItem& item) {
  const cItemDef& d = item.m_Def;
  uint8_t latch = item.m_bCondLatched ? 1 : 0;
  const bool holds =
      CheckLatched(d.m_vCond, d.m_cCondOnce, latch, [&] { return ::CheckCondList(d.m_vCond, d.m_cCondMode, Hero(), nullptr); });
  item.m_bCondLatched = latch;
  return holds;
}

void cStage::UpdateConditions() {
  if (cChara* hero = Hero()) hero->m_bActive = hero->m_bOnScreen = hero->m_bActivated = 1;
  m_vActGroups.assign(kActivationGroups, 0);
  for (cNpc& c : g_Npcs) {
    if (CheckCharaConds(c)) {
      c.m_bActive = 1;
      c.m_bOnScreen = c.IsOnScreen() ? 1 : 0;
      c.TestActivateArea(m_vActGroups);
    } else {
      c.m_bActive = c.m_bOnScreen = 0;
    }
  }
  for (cNpc& c : g_Npcs) c.m_bActivated = c.m_bActive ? c.TestActivateOnScreen(m_vActGroups) : 0;
  for (cItem& i : g_Items) {
    const bool holds = CheckItemConds(i);
    i.m_bActive = holds ? 1 : 0;
    i.m_bOnScreen = holds && i.IsOnScreen() ? 1 : 0;
  }
  for (cShot& s : m_lShots) {
    s.m_bActive = 1;
    s.m_bOnScreen = s.IsOnScreen() ? 1 : 0;
  }
}

// The block definition the database asks about is a cell of the block map:
// its once latch is the cell's saved byte.
bool StageBlockConditionsHold(const cBlockDef& block) {
  cStage* stage = LiveStage();
  if (!stage) return true;
  if (!g_BlockMap.empty()) {
    const char* first = reinterpret_cast<const char*>(&g_BlockMap[0].m_Block);
    const ptrdiff_t offset = reinterpret_cast<const char*>(&block) - first;
    const ptrdiff_t index = offset / static_cast<ptrdiff_t>(sizeof(cMapCell));
    // The address comparison is the real test. With cells of 100 bytes, offset 350 gives index 3
    // although that block starts at 300, and offset -50 divides to 0, hence the check for a
    // negative offset.
    if (offset >= 0 && index < g_BlockMap.Count() && &g_BlockMap[static_cast<int>(index)].m_Block == &block)
      return stage->CheckBlockConds(g_BlockMap[static_cast<int>(index)]);
  }
  // A definition outside the map has no saved byte, so it is evaluated anew on each call, even if
  // it should hold once for good.
  return ::CheckCondList(block.m_vCond, block.m_cCondMode, stage->Hero(), nullptr);
}
