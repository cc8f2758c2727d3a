#include "objects/cmd/param_refcheck.h"

#include "database/database.h"
#include "database/flow_cmd.h"
#include "database/palette_lists.h"
#include "objects/chara/chara.h"
#include "objects/cmd/status_op_layout.h"
#include "objects/world/stage_world.h"
#include "project/progress_globals.h"

namespace {

bool Below(int32_t v, int count) { return v >= 0 && v < count; }

// A palette entry of a palette kind (PALETTE_COMMON or PALETTE_STAGE).
bool BlockExists(int kind, int32_t v) { return Below(v, PaletteListCount(BlockPaletteList(kind))); }
bool CharaExists(int kind, int32_t v) { return Below(v, PaletteListCount(CharaPaletteList(kind))); }
bool ItemExists(int kind, int32_t v) { return Below(v, PaletteListCount(ItemPaletteList(kind))); }

int StageVarCount() { return g_pStageWorld ? g_pStageWorld->m_vStageVars.Count() : 0; }

// A variable named by a status-operation side: the character's variables for
// a status of a character whose item is the character variable, a common or
// stage variable, or a flow variable.
bool StatusSideVarExists(const cVector<int32_t>& p, int dest, int object, int item, int scope, int kindStatus,
                         int kindVar, int kindFlow, int32_t v, const cChara& chara) {
  const int kind = p.At(dest);
  if (kind == kindStatus) {
    if (p.At(object) != kStatusObjectSystem && p.At(item) == 0) return Below(v, chara.m_vVars.Count());
    return true;
  }
  if (kind == kindVar) {
    if (p.At(scope) == 0) return Below(v, g_Progress.m_vVars.Count());
    if (p.At(scope) == 1) return Below(v, StageVarCount());
    return true;
  }
  if (kind == kindFlow) return v <= 2;
  return true;
}

// The summoned entry of a summon command: the settings' summon palette
// (0 the common palette, 1 the stage's, as the summons read it).
bool SummonExists(const cFlowCmd& cmd, int k, int32_t v) {
  if (!cmd.m_spShot) return false;
  const int palette = cmd.m_spShot->m_cSummonPalette;
  if (palette != 0 && palette != 1) return true;
  const int kind = palette == 0 ? PALETTE_COMMON : PALETTE_STAGE;
  if (k == 13) return BlockExists(kind, v);
  if (k == 14) return CharaExists(kind, v);
  return ItemExists(kind, v);
}

// The item a shot or sword hands out, by the settings' item palette
// (0 none: nothing may be bound; 1 common, 2 stage).
bool ShotItemExists(const cFlowCmd& cmd, int32_t v) {
  if (!cmd.m_spShot) return false;
  const int palette = cmd.m_spShot->m_cItemPalette;
  if (palette == 0) return false;
  if (palette != PALETTE_COMMON && palette != PALETTE_STAGE) return true;
  return ItemExists(palette, v);
}

}  // namespace

bool BoundValuePassesRefCheck(const cFlowCmd& cmd, int k, int p, int32_t v, const cChara& chara) {
  const cDatabase& db = g_Database;
  const int sounds = db.m_vSound.Count();
  switch (k) {
    case 9: case 10: case 35:
      return p != 0 || Below(v, sounds);
    case 11:
      if (p == 14) return Below(v, sounds);
      if (p == 30) return Below(v, db.m_vEffect.Count());
      if (p == 31) return ShotItemExists(cmd, v);
      return true;
    case 12:
      if (p == 6) return Below(v, sounds);
      if (p == 4) return Below(v, db.m_vEffect.Count());
      if (p == 5) return ShotItemExists(cmd, v);
      return true;
    case 13: case 14: case 15: {
      const int soundParam = k == 13 ? 7 : k == 14 ? 9 : 8;
      if (p == soundParam) return Below(v, sounds);
      return p != 0 || SummonExists(cmd, k, v);
    }
    case 22: {
      const cVector<int32_t>& q = cmd.m_vParam;
      if (p == 0)
        return StatusSideVarExists(q, SOP_DEST, SOP_DEST_OBJECT, SOP_DEST_ITEM, SOP_DEST_VAR_SCOPE, SOP_DEST_STATUS,
                                   SOP_DEST_VARIABLE, SOP_DEST_FLOWVAR, v, chara);
      if (p == 4)
        return StatusSideVarExists(q, SOP_OPERAND, SOP_OPD_OBJECT, SOP_OPD_ITEM, SOP_OPD_VAR_SCOPE, SOP_OPD_STATUS,
                                   SOP_OPD_VARIABLE, SOP_OPD_FLOWVAR, v, chara);
      return true;
    }
    case 25: {
      if (p != 0) return true;
      const int palette = cmd.m_vParam.At(0);  // 0 the stage's, 1 the common palette
      if (palette == 0) return ItemExists(PALETTE_STAGE, v);
      if (palette == 1) return ItemExists(PALETTE_COMMON, v);
      return true;
    }
    case 26:
      if (p != 0) return true;
      return Below(v, cmd.m_vParam.At(0) == 4 ? db.m_vAnimeSet.Count() : 120);
    case 29: return p != 0 || Below(v, db.m_vEffect.Count());
    case 30: return p != 0 || Below(v, db.m_vCharaEffect.Count());
    case 31: return p != 0 || Below(v, db.m_vScrEffect.Count());
    case 32: return p != 0 || Below(v, db.m_vPicture.Count());
    case 36: return p != 0 || Below(v, db.m_vBgm.Count());
    default:
      return true;
  }
}
