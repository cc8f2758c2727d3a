// "ステージクリア": where play goes after the stage (the next stage, one by
// number or by path, or the world clear), the world-map position, the next
// stage's start position and facing, and the end request.
#include <string>

#include "app/scene/scene_mgr.h"
#include "database/flow_cmd.h"
#include "foundation/paths.h"
#include "foundation/saturating.h"
#include "graphics/err_box.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/cmd/status_table.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"
#include "project/progress_globals.h"

namespace {

// The next stage (parameter 0).
enum eNextStage : int { NEXT_FOLLOWING = 0, NEXT_BY_NUMBER = 1, NEXT_BY_PATH = 2, NEXT_WORLD_CLEAR = 3 };
constexpr int kFacingAsCleared = 2;  // "ステージクリア時の向きと同じ"

bool InStoryMode() { return g_SceneMgr.m_nGameMode == 0 || g_SceneMgr.m_nGameMode == 1; }

}  // namespace

// Records in g_Progress where play continues and returns 1, without ending the stage itself. An
// unknown choice in parameter 0 keeps the destination already recorded, while the remaining
// settings still apply.
int SetupStageClear(const cFlowCmd& cmd) {
  cSaveData& p = g_Progress;
  const auto param = [&cmd](int i) { return cmd.m_vParam.At(i); };
  switch (param(0)) {
    case NEXT_FOLLOWING:
      // Saturates so that the largest stage number stays where it is and does not wrap to a
      // negative one.
      p.m_nNextStageNo = SaturatingAdd(p.m_nStageNo, 1);
      p.m_strNextStage.clear();
      break;
    case NEXT_BY_NUMBER:
      p.m_nNextStageNo = param(1);
      p.m_strNextStage.clear();
      break;
    case NEXT_BY_PATH: {
      // The path names the destination here and the number stays at the current stage. The other
      // known choices clear the path so that no old one remains.
      p.m_nNextStageNo = p.m_nStageNo;
      std::string path = cmd.m_strText;
      if (path.empty()) {
        ErrBoxF("ステージファイル %s が不正です。\nステージファイルとして認識できません。", "");
        p.m_strNextStage.clear();
        break;
      }
      // The loader adds the stage-file extension after the dot.
      StripExt(path);
      p.m_strNextStage = path + ".";
      break;
    }
    case NEXT_WORLD_CLEAR:
      p.m_nNextStageNo = 0;
      p.m_strNextStage.clear();
      break;
    default:
      break;
  }
  if (InStoryMode()) {
    // A nonzero m_nClearOption forces the save; otherwise parameter 9 decides.
    if (g_pStageWorld) g_pStageWorld->m_bSaveAfterClear = g_SystemData.m_nClearOption ? 1 : (param(9) != 0 ? 1 : 0);
    if (param(2)) {
      // A map 20 cells wide has columns 0 to 19, so a request for 25 is stored as 19.
      p.m_nMapX = ClampTo(param(3), 0, g_WorldMap.m_nMapWidth - 1);
      p.m_nMapY = ClampTo(param(4), 0, g_WorldMap.m_nMapHeight - 1);
      p.m_nMapFacing = 0;
    }
  }
  if (param(5)) {
    p.m_bNextPos = 1;
    p.m_nNextPosX = param(6);
    p.m_nNextPosY = param(7);
    int dir = param(8);
    if (dir == kFacingAsCleared) {
      const cChara* hero = g_pStageWorld ? g_pStageWorld->Hero() : nullptr;
      // Any nonzero facing of the hero is stored as 1; without a stage or hero the direction is 0.
      dir = hero && hero->m_nFacing != 0 ? 1 : 0;
    }
    p.m_nNextDir = dir;
  } else {
    // The old position and direction stay in the record, so this flag must be tested before they
    // are used.
    p.m_bNextPos = 0;
  }
  p.m_bNextOption = param(10) != 0 ? 1 : 0;
  return 1;
}

void CmdStageClear(cChara&, cCmdState& cmd) {
  if (!cmd.m_pCmd) return;
  SetupStageClear(*cmd.m_pCmd);
  // Raised after the setup, so the destination is complete when the end request is set.
  if (g_pStageWorld) g_pStageWorld->m_bEndRequest = 1;
}

int SysCmdStageClear(cHero&, cFlowCmd& cmd) { return SetupStageClear(cmd); }
