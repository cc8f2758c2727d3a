// Score and lives of a play: a life taken, the defeat of a character, an item
// taken by the hero, the start of a clear with its bonus lives and result
// totals, and the ranking registration.
#include <algorithm>
#include <cstdint>

#include "app/main_wnd/main_wnd.h"
#include "app/program/program_state.h"
#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "app/startup/start_state.h"
#include "foundation/fatal.h"
#include "foundation/saturating.h"
#include "objects/chara/hero.h"
#include "objects/chara/item.h"
#include "objects/chara/npc.h"
#include "objects/fx/picture.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_lists.h"
#include "platform/core/clock.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/stage_globals.h"
#include "stage/front_link.h"
#include "stage/pause_thread.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/stage.h"

namespace {

constexpr int kRankTables = 5;
constexpr int kMaxLives = 99;
constexpr int kBonusFrames = 30;
constexpr int kSetupDone = 2147483647;
constexpr int kHeroDeathSound = 8;
constexpr int kClearSound = 14;
constexpr int kBonusSound = 15;
constexpr int kRegisterSound = 16;

}  // namespace

// Returns 1 when play may go on and 0 when no life was left to take. The last life goes from 1 to
// 0 and still returns 1; the next call returns 0. A test play and unlimited lives take nothing.
int cStage::LoseLife() {
  cSaveData& p = g_Progress;
  if (IsTestPlay() || p.m_nLives == kUnlimitedLives) return 1;
  if (p.m_nLives <= 0) return 0;
  --p.m_nLives;
  return 1;
}

// A result of 1 from KillChara clears the stage. A result of 2 kills the hero as well, and that
// death clears the stage too if Die returns 1. The caller gets KillChara's result in either case.
int cStage::OnNpcDefeated(cNpc& chara, cList<cNpc>&) {
  const int r = KillChara(chara);
  if (r == 1) {
    StartClear();
    m_nState = 4;
  } else if (r == 2) {
    PlaySysSound(kHeroDeathSound);
    cChara* hero = Hero();
    if (hero && hero->Die() == 1) {
      StartClear();
      m_nState = 4;
    }
  }
  return r;
}

int cStage::OnItemTaken(cItem& item, cHero& hero) {
  // An item still being set up, one that cannot be taken or an inactive one is left alone, with no
  // sound and no commands run.
  if (item.m_nSetupMark != kSetupDone || item.m_Def.m_cPickup == ITEM_NOT_TAKEN || !item.m_bActive) return 0;
  if (item.m_Def.m_cPopup)
    hero.ShowNumberPopup(static_cast<int>(item.m_rcPos.m_dLeft), static_cast<int>(item.m_rcPos.m_dTop),
                         item.m_Def.m_cSheet, item.m_nGraphic, item.m_Def.m_sFrame);
  PlaySysSound16(item.m_Def.m_sSound);
  const int result = hero.RunSysCommands(item);
  // Only marks the clear; StartClear is not called from here.
  if (result == 1) m_bCleared = 1;
  return result;
}

void cStage::StartClear() {
  cSaveData& p = g_Progress;
  PlaySysSound(kClearSound);
  if (p.m_bNextOption) g_ReplayCurrent.m_nCleared = 1;
  // Must run before the scores are copied below, since it adds this stage's score, times, HP and
  // SP to the totals they are read from.
  ScoreBonus();
  m_bRegistered = 0;
  m_bRanking = 0;
  // -1 means no place. Resetting before the early returns keeps places of an earlier clear from
  // being registered again.
  m_vRankPlace.assign(kRankTables, -1);
  m_vRankScore.resize(kRankTables, 0);
  // Outside a test play, places are looked for only with ranking on and no further stage in the
  // series.
  if (!IsTestPlay() && !(g_SceneMgr.m_nRankMode && IsLastStage(p.m_nNextStageNo))) return;
  const int32_t scores[kRankTables] = {p.m_nTotalScore, p.m_nResult1, p.m_nResult2, p.m_nResult3, p.m_nResult4};
  for (int i = 0; i < kRankTables; ++i) m_vRankScore[i] = scores[i];
  if (IsEditorStart()) return;
  const int mode = g_SceneMgr.m_nPlayKind;
  if (mode < 0 || mode >= g_SystemData.m_vRankSettings.Count()) return;
  const cSysIntRec& modeRec = g_SystemData.m_vRankSettings[mode];
  const cVector<int32_t>& lines = g_PlayStage.m_vResultLines;
  for (int i = 0; i < kRankTables; ++i) {
    // A table counts only if both the system settings for this play kind and the stage's result
    // lines switch it on; a list too short for it counts as off.
    if (i >= modeRec.m_vRankTables.Count() || !modeRec.m_vRankTables[i]) continue;
    if (i >= lines.Count() || !lines[i]) continue;
    m_vRankPlace[i] = StageFindRankPos(i, m_vRankScore[i]);
    if (m_vRankPlace[i] != -1) m_bRanking = 1;
  }
}

void cStage::ScoreBonus() {
  cSaveData& p = g_Progress;
  const int32_t oldTotal = p.m_nTotalScore;
  p.m_nTotalScore = SaturatingAdd(p.m_nTotalScore, p.m_nScore);
  if (!m_bTimeStopped) p.m_nResult1 = SaturatingAdd(p.m_nResult1, m_nStageTime);
  p.m_nResult2 = SaturatingAdd(p.m_nResult2, m_nPlayTime);
  if (cChara* hero = Hero()) {
    p.m_nResult3 = SaturatingAdd(p.m_nResult3, hero->m_nHp);
    p.m_nResult4 = SaturatingAdd(p.m_nResult4, hero->m_nSp);
  }
  const int d = g_SystemData.m_nBonusLifeScore;
  // Also keeps the division below from a divisor of zero.
  if (p.m_nLives == kUnlimitedLives || !g_SystemData.m_bBonusLife || d == 0) return;
  // One clear gives at most as many lives as the cap holds. The quotients are
  // taken in 64 bits: a total at the bottom of the range over -1 is not one.
  const int64_t passed = int64_t{p.m_nTotalScore} / d - int64_t{oldTotal} / d;
  // With a life every 10,000 points, a total going from 9,500 to 31,000 gives 3 - 0 = 3 lives. A
  // total that fell gives a negative count, raised to 0 here.
  const int64_t n = std::clamp<int64_t>(passed, 0, kMaxLives);
  for (int64_t i = 0; i < n; ++i) {
    // At the cap the count stays at 99, but the sound and the popup still come.
    p.m_nLives = std::min(SaturatingAdd(p.m_nLives, 1), kMaxLives);
    PlaySysSound(kBonusSound);
    cPopup& popup = m_lPopups.emplace_back();
    const cChara* hero = Hero();
    popup.Setup(POPUP_ICON, "", 0, 0, 0, POPPOS_ABOVE, 0, 0, 0, 0, 0, 0, 0, kDispTimed, kBonusFrames, 1,
                hero ? hero->m_nId : 0, 1, 0, 0, 0, 0, 0, 0, 0, nullptr, 1);
    SetWaitRequest(WAIT_BONUS, 0, kBonusFrames, 0, nullptr);
    StartPauseThread(1);
    // The popup is listed only for the length of the wait. The list may have been emptied
    // meanwhile, hence the check.
    if (!m_lPopups.empty()) m_lPopups.pop_back();
    // A close request ends the bonus here, and lives not yet given are dropped.
    if (m_bCloseRequest) {
      RequestWindowClose(nullptr);
      return;
    }
    while (HeldWhileInactive() && !bQuit) plat::Sleep(1);
    // A close decided meanwhile gives no further bonus.
    if (bCloseUnderWay) return;
  }
}

// Registers once per clear: StartClear resets m_bRegistered, and m_bRanking is set only when at
// least one table has a place.
void cStage::RegisterRanking() {
  if (!g_SceneMgr.m_nRankMode || !m_bRanking || m_bRegistered) return;
  cSaveData& p = g_Progress;
  const int rankMode = g_OptionData.m_nRankMode;
  std::string name;
  if (rankMode == 1 || rankMode == 3) {
    name = g_OptionData.m_strRankName;
  } else {
    // m_strRankName carries the name both ways: the last one used goes in, and what it holds after
    // the dialog is kept for next time.
    m_strRankName = p.m_strRankName;
    // Cleared before the message is sent; a flag left from an earlier dialog would end the wait
    // below at once, and clearing it later could lose the new answer.
    bNameDialogDone = 0;
    plat::SendMessage(hMainWnd, WM_NAME_DIALOG, 102, 0);
    while (!bNameDialogDone && !bQuit) plat::Sleep(1);
    p.m_strRankName = m_strRankName;
    name = m_strRankName;
  }
  PlaySysSound(kRegisterSound);
  for (int i = 0; i < kRankTables && i < m_vRankPlace.Count(); ++i)
    if (m_vRankPlace[i] != -1) StageAddRank(i, name, m_vRankScore.At(i));
  // Saved once, after the places in all tables have been added.
  StageSaveRankings(g_SceneMgr.m_nPlayKind, p.m_strStage, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3);
  m_bRegistered = 1;
  RunSubLoop(thList, ListThreadProc, *this, 1);
}
