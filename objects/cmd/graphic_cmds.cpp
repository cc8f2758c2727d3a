// "グラフィックの変更", "基本アニメセットの変更" and "アニメーションの実行":
// the character's graphic, its basic animation set and one animation run
// over it.
#include "database/flow_cmd.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/cmd/chara_cmds.h"
#include "objects/world/stage_world.h"

// The sheet, graphic and frame are cast down, the sheet to 8 bits and the others to 16, so a sheet
// of 256 would be stored as 0. m_nGraphic and m_sGraphic are written together so that both name
// the same graphic.
void SetGraphicByCommand(cChara& chara, const cFlowCmd& cmd) {
  const int32_t kind = cmd.m_vParam.At(0), number = cmd.m_vParam.At(1), offset = cmd.m_vParam.At(2);
  chara.m_Def.m_cSheet = static_cast<uint8_t>(kind);
  chara.m_nGraphic = number;
  chara.m_Def.m_sGraphic = static_cast<int16_t>(number);
  chara.m_Def.m_sFrame = static_cast<int16_t>(offset);
}

void SetAnimeSetByCommand(cChara& chara, const cFlowCmd& cmd) { chara.SetAnimeSet(cmd.m_vParam.At(0), 0); }

// Takes out every run with this number, not just the newest; without a match the list stays as it
// is.
void RemoveRunsOfAnime(cChara& chara, int anime) {
  chara.m_lAnimeRuns.remove_if([anime](const cAnimeRun& r) { return r.m_nAnime == anime; });
}

void RunAnimeByCommand(cChara& chara, const cFlowCmd& cmd) {
  const int anime = cmd.m_vParam.At(0);
  // A nonzero second parameter makes the command a stop: it ends the runs and starts none.
  if (cmd.m_vParam.At(1)) {
    RemoveRunsOfAnime(chara, anime);
    return;
  }
  // With no stage world or no current flow the run is filed under flow -1.
  const cFlowState* flow = g_pStageWorld ? g_pStageWorld->m_pCurFlow : nullptr;
  cVector<AnimeStepList> patterns;
  patterns.push_back(AnimeRunSteps(anime, 0));
  cAnimePattern player;
  player.SetPatterns(patterns);
  cAnimeRun run;
  StartAnimeRun(run, anime, player, flow ? flow->m_nFlowId : -1, 0, 0);
  // Earlier runs of the same animation are kept, so running 5 twice gives two entries, and one
  // stop of 5 removes both.
  chara.m_lAnimeRuns.push_front(run);
}

void CmdGraphic(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) SetGraphicByCommand(chara, *cmd.m_pCmd);
}
void CmdAnimeSet(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) SetAnimeSetByCommand(chara, *cmd.m_pCmd);
}
void CmdAnime(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) RunAnimeByCommand(chara, *cmd.m_pCmd);
}
int SysCmdGraphic(cHero& hero, cFlowCmd& cmd) {
  SetGraphicByCommand(hero, cmd);
  return 0;
}
int SysCmdAnimeSet(cHero& hero, cFlowCmd& cmd) {
  SetAnimeSetByCommand(hero, cmd);
  return 0;
}
int SysCmdAnime(cHero& hero, cFlowCmd& cmd) {
  RunAnimeByCommand(hero, cmd);
  return 0;
}
