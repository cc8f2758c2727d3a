// "ステータスの操作2": flag statuses of a character (vanish, transparent,
// fixed facing, flying, invincible, giant, moving with the automatic scroll)
// and the scroll speeds of the game.
#include <cstdint>

#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/cmd_result.h"
#include "objects/cmd/status_table.h"
#include "objects/world/stage_lists.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

constexpr int kSystemSubject = 5;  // "システム"
enum eStatus2 : int {
  ST2_VANISH = 0,     // "消滅"
  ST2_TRANSPARENT,    // "透明"
  ST2_FIXED_FACING,   // "向き固定"
  ST2_FLYING,         // "飛行"
  ST2_INVINCIBLE,     // "無敵"
  ST2_GIANT,          // "巨大化"
  ST2_SYNC_SCROLL,    // "オートスクロールとシンクロ"
};
// The scale a giant character may have: at least 1 (the block probes step
// by it), at most what the definition's scale byte holds.
constexpr int kMinScale = 1;
constexpr int kMaxScale = UINT8_MAX;

cHero* FirstHero() { return g_Heroes.empty() ? nullptr : &g_Heroes.front(); }

// Keeps the low eight bits: 256 becomes 0 and -1 becomes 255.
uint8_t AsByte(int32_t v) { return static_cast<uint8_t>(v); }

// Applies one status to `c` on behalf of `self`. Returns 2 when flying is asked for a character
// not on side 0 or when there is no hero, otherwise 1, even for an unknown status.
int SetCharaStatus(cChara& self, cChara& c, const cFlowCmd& cmd) {
  const int32_t value = cmd.m_vParam.At(2);
  switch (cmd.m_vParam.At(1)) {
    case ST2_VANISH:
      // Side 1 goes through its vanish flag and side 0 by losing its HP; a character of another
      // side stays as it is.
      if (c.m_nSide == 1) c.m_bVanish = 1;
      if (c.m_nSide == 0) c.m_nHp = 0;
      // The running character asks for no check when it is its own target.
      if (&c != &self && g_pStageWorld) g_pStageWorld->m_bDeathCheck = 1;
      return 1;
    case ST2_TRANSPARENT: c.m_Def.m_cTransparent = AsByte(value); return 1;
    case ST2_FIXED_FACING: c.m_Def.m_cFixedFacing = AsByte(value); return 1;
    case ST2_INVINCIBLE: c.m_Def.m_cInvincible = AsByte(value); return 1;
    case ST2_FLYING: {
      cHero* hero = FirstHero();
      if (c.m_nSide != 0 || !hero) return 2;
      // The move type goes to the first hero, even when `c` is another character of side 0.
      hero->SetMoveType(value, 1, cmd.m_vParam.At(3), cmd.m_vParam.At(4));
      return 1;
    }
    case ST2_GIANT: {
      // Read before anything changes, because the comparison and SetScale both need the previous
      // scale.
      const int old = c.Scale();
      // 0 becomes 1 and 300 becomes 255, so the later cut to a byte loses nothing.
      const int scale = ClampTo(value, kMinScale, kMaxScale);
      if (!g_SystemData.Compat831 && scale != old)
        if (auto* h = dynamic_cast<cHero*>(&c)) h->m_nTypeChange = 2;
      c.SetScale(scale, old, 0);
      c.m_Def.m_cScale = AsByte(scale);
      if (c.m_nSide == 0)
        if (cHero* hero = FirstHero()) hero->BuildHitRects();
      return 1;
    }
    case ST2_SYNC_SCROLL:
      c.m_Def.m_cSyncScroll = AsByte(value);
      c.m_bSyncScroll = value;
      return 1;
    default:
      return 1;
  }
}

}  // namespace

// Subject 5 addresses the game, 1 to kTargetSlots a target slot, and any other number the running
// character. An empty slot gives 2.
int SetStatus2(cChara& chara, const cFlowCmd& cmd) {
  const int subject = cmd.m_vParam.At(0);
  if (subject == kSystemSubject) {
    const int status = cmd.m_vParam.At(1) == 0 ? SST_SCROLL_X : cmd.m_vParam.At(1) == 1 ? SST_SCROLL_Y : -1;
    // Both axes are clamped to the range listed for SST_SCROLL_X.
    const cStatusRange& r = kSysStatusRanges[SST_SCROLL_X];
    if (status >= 0) SetScrollSpeedValue(status, ClampTo(cmd.m_vParam.At(2), r.m_nMin, r.m_nMax));
    return 1;
  }
  cChara* c = &chara;
  // Slots count from 1, so subject 3 reads element 2.
  if (subject >= 1 && subject <= kTargetSlots) c = chara.m_vTargets.At(subject - 1);
  if (!c) return 2;
  return SetCharaStatus(chara, *c, cmd);
}

namespace {
void SetAndReport(cChara& chara, const cFlowCmd& cmd) {
  const int result = SetStatus2(chara, cmd);
  if (cmd.m_vParam.At(5)) WriteCmdResult(result);
}
}  // namespace

void CmdStatusOp2(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) SetAndReport(chara, *cmd.m_pCmd);
}

// Returns 0 whatever happened; the result code leaves only through WriteCmdResult, and only when
// parameter 5 asks for it.
int SysCmdStatusOp2(cHero& hero, cFlowCmd& cmd) {
  SetAndReport(hero, cmd);
  return 0;
}
