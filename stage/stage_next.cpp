// What follows a stage clear: the next stage of a series, the world map, the
// challenge list, the title, the next replay or the same stage again; and the
// file names of the stages of a series.
#include <algorithm>
#include <string>

#include "app/main_wnd/main_wnd.h"
#include "app/scene/cursor.h"
#include "app/scene/scene_mgr.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/saturating.h"
#include "objects/chara/hero.h"
#include "objects/world/stage_lists.h"
#include "platform/core/messages.h"
#include "project/global_records.h"
#include "project/progress_globals.h"
#include "project/series_stage.h"
#include "project/stage_globals.h"
#include "project/stage_load.h"
#include "stage/chosen_replay.h"
#include "stage/front_link.h"
#include "stage/play_flags.h"
#include "stage/replay.h"
#include "stage/replay_save.h"
#include "stage/replay_step.h"
#include "stage/stage.h"

std::string g_strPlayReplayTitle;

namespace {

enum eGameMode : int { MODE_STORY_A = 0, MODE_STORY_B = 1, MODE_CHALLENGE = 2, MODE_FREE = 3, MODE_REPLAY = 4 };

void ResetKeyLogs() {
  g_ReplayCurrent.Clear();
  g_ReplayPrevious.Clear();
}

}  // namespace

int cStage::MakeStageFileName(std::string& out, int stageNo, int keep) {
  const cSaveData& p = g_Progress;
  // A story plays its series by number; the other modes only from the
  // challenge list.
  const int series = IsStoryMode() ? p.m_bStageByNumber : p.m_bChallengeStart;
  if (!series || stageNo == 0) {
    if (!keep) out.clear();
    return 0;
  }
  std::string name;
  if (FindSeriesStageFile(p, stageNo, name)) {
    out = name;
    return 1;
  }
  out = keep ? name : std::string();
  return 0;
}

int cStage::IsLastStage(int stageNo) {
  std::string name;
  return MakeStageFileName(name, stageNo, 0) ? 0 : 1;
}

namespace {

// Loads the next stage of the series into the play stage: 1 when loaded;
// m_nStageNo is then the number tried.
int LoadNextStage(cStage& stage) {
  cSaveData& p = g_Progress;
  const int series = IsStoryMode() ? p.m_bStageByNumber : p.m_bChallengeStart;
  if (!series || p.m_nNextStageNo == 0) return 0;
  p.m_nStageNo = p.m_nNextStageNo;
  std::string name;
  if (!stage.MakeStageFileName(name, p.m_nStageNo, 1)) return 0;
  return LoadStageForPlay(name, 0, &g_SpareStage, &g_CharaDefWork) ? 1 : 0;
}

}  // namespace

int cStage::DecideNext() {
  cSaveData& p = g_Progress;
  const int startNo = p.m_nStageNo;
  if (g_PlayStage.m_bGiveCarryOver) {
    int k = 0;
    for (cHero& hero : g_Heroes) {
      const cCharaDef& def = hero.m_Def;
      p.StoreCarryOver(k++, def, hero.m_nHp, hero.m_nSp, def.m_sAppearFx, def.m_cAppearFxMode,
                       static_cast<int8_t>(def.m_cAppearFxRepeat), m_nStageTime, p.m_nLives, p.m_nBgmNow);
    }
  }
  switch (g_SceneMgr.m_nGameMode) {
    case MODE_STORY_A:
    case MODE_STORY_B:
      if (LoadNextStage(*this)) {
        ResetKeyLogs();
        if (m_bSaveAfterClear && p.m_bSlotActive) p.SaveSlot(p.m_nSlot, PlayerSave::Automatic);
        return kSceneStage;
      }
      if (p.m_nClearFlag >= 0 && p.m_nClearFlag < p.m_vClearFlags.Count()) p.m_vClearFlags[p.m_nClearFlag] = 1;
      p.UpdateStageRecord(p.m_strStage, p.m_strStageName, p.m_nVariation1, p.m_nVariation2, p.m_nVariation3,
                          p.m_nTotalScore);
      if (p.m_nAfterClear == 2) {
        g_Cursor.Current().nRow = g_SceneMgr.m_nGameMode;
        return kSceneTitle;
      }
      if (p.m_nAfterClear == 1) p.BeginNextStage();
      p.m_nStageNo = startNo;
      return kSceneWorldMap;
    case MODE_CHALLENGE: {
      if (LoadNextStage(*this)) {
        ResetKeyLogs();
        return kSceneStage;
      }
      const int n = p.m_nClearFlag;
      if (n >= 1 && n <= p.m_vChallenges.Count()) {
        cIntPair& rec = p.m_vChallenges[n - 1];
        rec.m_nFirst = 1;
        if (p.m_nTotalScore > rec.m_nSecond) {
          p.m_nTotal = SaturatingAdd(p.m_nTotal, int64_t{p.m_nTotalScore} - rec.m_nSecond);
          rec.m_nSecond = p.m_nTotalScore;
        }
      }
      if (p.m_nOpenChallenges <= n) p.m_nOpenChallenges = std::min(SaturatingAdd(n, 1), g_SystemData.m_nChallengeStages);
      p.SaveChallenge();
      p.m_nStageNo = startNo;
      return kSceneChallenge;
    }
    case MODE_FREE:
      if (!p.m_bChallengeStart || IsTestPlay()) {
        p.m_bNextPos = 0;
        return kSceneStage;
      }
      if (LoadNextStage(*this)) {
        ResetKeyLogs();
        return kSceneStage;
      }
      p.m_nStageNo = startNo;
      return kSceneTitle;
    case MODE_REPLAY:
      StepReplay(0, 0);
      return kSceneStage;
    default:
      return kSceneChallenge;
  }
}

void cStage::StepReplay(int explicitStep, int step) {
  // Without an explicit step, the playback came to its end.
  if (!explicitStep) {
    ++g_ReplayCurrent.m_nEndedPlaybacks;
    const int order = g_OptionData.m_nReplayOrder;
    step = order == 0 || order == 1 ? 1 : 0;
  }
  const int count = StageReplayCount();
  if (g_SystemData.m_bFileDialogs || count <= 0 || step == 0) {
    g_Progress.RestoreStageStart(1, g_SceneMgr.m_nPlayKind);
    return;
  }
  int index = StageReplayIndex();
  if (index < 0 || index >= count) index = step > 0 ? -1 : count;
  for (int tries = 0; tries < count; ++tries) {
    index += step > 0 ? 1 : -1;
    if (index >= count) index = 0;
    if (index < 0) index = count - 1;
    // A replay that is refused is told (once a run) and passed over, as one
    // that is gone. The one chosen is played from what was read here.
    const std::string file = StageReplayFile(index);
    if (!FileExists(file) || !ChooseReplay(file)) continue;
    StageSetReplayIndex(index);
    g_strPlayReplayTitle = StageReplayTitle(index);
    g_ReplayCurrent.m_bLoaded = 1;
    return;
  }
  bQuit = 1;
  RequestWindowClose(nullptr);
}
