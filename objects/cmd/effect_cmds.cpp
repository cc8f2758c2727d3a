/*
 * Carries out the presentation commands. Each command kind has one worker that reads the command
 * and acts on the stage, an effect player, the background layers or the sound. Thin wrappers let
 * flows and items share that worker, and InstallEffectCommands enters both wrappers in their
 * tables. PlaceByDisplayMode turns an effect's placement parameters into a stage position.
 */
#include "objects/cmd/effect_cmds.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "app/scene/frame_requests.h"
#include "database/database.h"
#include "database/flow_cmd.h"
#include "graphics/dd_present.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/flow/compare.h"
#include "objects/flow/flow_state.h"
#include "objects/fx/chara_effect.h"
#include "objects/fx/effect_obj.h"
#include "objects/world/stage_world.h"
#include "project/stage_globals.h"

namespace {

int P(const cFlowCmd& cmd, int i) { return cmd.m_vParam.At(i); }

// The position of a character's screen centre on the stage.
cStagePoint ScreenCentreOnStage(const cChara* c, double sx, double sy) {
  // Without a character the screen's top-left on the stage is used.
  if (!c) return {sx, sy};
  return {sx + c->ScreenCentreX(), sy + c->ScreenCentreY()};
}

// Runs a worker for a flow command.
template <int (*Worker)(cChara&, const cFlowCmd&)>
void RunCmd(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) Worker(chara, *cmd.m_pCmd);
}
template <int (*Worker)(cChara&, const cFlowCmd&)>
int RunSys(cHero& hero, cFlowCmd& cmd) {
  Worker(hero, cmd);
  return 0;
}

}  // namespace

cStagePoint PlaceByDisplayMode(int w, int h, const cChara* chara, int mode, int unit, int x, int y, int dx, int dy) {
  const double sx = g_pStageWorld ? g_pStageWorld->m_ScrollX.m_dPos : 0;
  const double sy = g_pStageWorld ? g_pStageWorld->m_ScrollY.m_dPos : 0;
  // Modes 5 and 6 start from m_nOrigin, so the scroll position has no part in their result.
  const int ox = g_pStageWorld ? g_pStageWorld->m_ScrollX.m_nOrigin : 0;
  const int oy = g_pStageWorld ? g_pStageWorld->m_ScrollY.m_nOrigin : 0;
  const bool blocks = unit == 0;
  const int px = blocks ? x * 32 : x, py = blocks ? y * 32 : y;
  // Shift from a coordinate to the top-left of an object centred on it. In blocks the centre is
  // the middle of the 32-dot block: x = 3 with w = 64 gives 96 + 16 - 32 = 80, so the object
  // covers 80 to 143 around the block's 96 to 127. In dots x = 100 gives 100 - 32 = 68.
  const int centreX = (blocks ? 16 : 0) - w / 2, centreY = (blocks ? 16 : 0) - h / 2;
  cStagePoint p{sx, sy};
  switch (mode) {
    case 0: p = {sx + 320 - w / 2, sy + 240 - h / 2}; break;
    case 1:
    case 2: {
      const cChara* c = mode == 1 ? chara : (g_pStageWorld ? g_pStageWorld->Hero() : nullptr);
      p = ScreenCentreOnStage(c, sx, sy);
      p.x -= w / 2;
      p.y -= h / 2;
      break;
    }
    case 3: p = {sx + px, sy + py}; break;
    case 4: p = {sx + px + centreX, sy + py + centreY}; break;
    case 5: p = {static_cast<double>(ox + px), static_cast<double>(oy + py)}; break;
    case 6: p = {static_cast<double>(ox + px + centreX), static_cast<double>(oy + py + centreY)}; break;
    // An unknown mode keeps the screen's top-left, still moved by dx and dy.
    default: break;
  }
  return {p.x + dx, p.y + dy};
}

int ShowEffectByCommand(cChara& chara, const cFlowCmd& cmd) {
  // Nothing while the stage is closing.
  if (!g_pStageWorld || g_pStageWorld->m_bCloseRequest) return 0;
  const int index = P(cmd, 0);
  // Effect 0 stands for none: it removes every effect on the stage and never reaches the database
  // lookup.
  if (index == 0) {
    g_pStageWorld->m_lEffects.clear();
    return 0;
  }
  const cEffectDef& def = g_Database.m_vEffect.At(index);
  const int zoom = P(cmd, 7);
  // The size is scaled before placing, because centring needs the final size: a width of 48 at
  // 150% becomes 72.
  const int w = static_cast<int>(std::round(def.m_nWidth * zoom * 0.01));
  const int h = PercentOf(def.m_nHeight, zoom);
  const cStagePoint at = PlaceByDisplayMode(w, h, &chara, P(cmd, 1), P(cmd, 9), P(cmd, 2), P(cmd, 3), P(cmd, 4),
                                            P(cmd, 5));
  g_pStageWorld->m_lEffects.emplace_back(index, at.x, at.y, w, h, P(cmd, 6), P(cmd, 8));
  if (P(cmd, 8)) {
    // The wait is the sum of the frame times, each multiplied by 6: times 5 and 10 give 90. The
    // sum runs in 64 bits and is then clamped, so a long effect cannot overflow the 32-bit
    // request.
    int64_t frames = 0;
    for (const cEffectFrame& f : def.m_vFrame) frames += static_cast<int64_t>(f.m_nTime) * 6;
    const int32_t wait = static_cast<int32_t>(std::clamp<int64_t>(frames, 0, INT32_MAX));
    g_pStageWorld->SetWaitRequest(WAIT_EFFECT, 0, wait, 0, nullptr);
    g_pStageWorld->StartPauseThread(0);
  }
  return 0;
}

int StartCharaEffectByCommand(cChara& chara, const cFlowCmd& cmd) {
  if (g_pCharaEffectPlayer) g_pCharaEffectPlayer->Start(chara, P(cmd, 0), P(cmd, 1), P(cmd, 2));
  return 0;
}

int StartScreenEffectByCommand(cChara&, const cFlowCmd& cmd) {
  if (!g_pStageWorld) return 0;
  cScreenEffect& fx = g_pStageWorld->m_ScreenEffect;
  fx.Start(P(cmd, 0), P(cmd, 1), P(cmd, 2));
  // Checked after Start, on the state it left: with index or kind 0 the virtual back buffer is
  // given up. The stage's flag limits the switch-off to when the buffer is on, and is cleared with
  // it.
  if ((fx.m_nIndex == 0 || fx.m_nKind == 0) && g_pStageWorld->m_bVirtualBackBuffer) {
    DDSetVirtualBackBuffer(0);
    g_pStageWorld->m_bVirtualBackBuffer = 0;
  }
  return 0;
}

int SetScreenColorByCommand(cChara&, const cFlowCmd& cmd) {
  if (g_pStageWorld) g_pStageWorld->SetScreenColor(cmd);
  return 0;
}

int SetBackgroundByCommand(cChara&, const cFlowCmd& cmd) {
  const int layer = P(cmd, 0);
  // Layers are numbered from 1: with three layers, 1 to 3 are valid and map to indices 0 to 2;
  // other numbers do nothing.
  if (layer < 1 || layer > g_PlayStage.m_vBackLayers.Count()) return 0;
  int32_t& show = g_PlayStage.m_vBackLayers[layer - 1].m_bShow;
  switch (P(cmd, 1)) {
    case 0: show = 1; break;
    case 1: show = 0; break;
    case 2: show = show ? 0 : 1; break;
    default: break;
  }
  return 0;
}

int PlaySoundByCommand(cChara& chara, const cFlowCmd& cmd) {
  // With a nonzero m_cSoundCond an off-screen character stays silent; with 0 the sound plays
  // wherever the character is.
  if (cmd.m_cSoundCond != 0 && !chara.m_bOnScreen) return 0;
  PlaySysSound16(P(cmd, 0));
  return 0;
}

int PlayBgmByCommand(cChara&, const cFlowCmd& cmd) {
  RequestBgmCtrl(P(cmd, 0), P(cmd, 1));
  return 0;
}

void CmdEffect(cChara& chara, cCmdState& cmd) { RunCmd<ShowEffectByCommand>(chara, cmd); }
void CmdCharaEffect(cChara& chara, cCmdState& cmd) { RunCmd<StartCharaEffectByCommand>(chara, cmd); }
void CmdScreenEffect(cChara& chara, cCmdState& cmd) { RunCmd<StartScreenEffectByCommand>(chara, cmd); }
void CmdPicture(cChara& chara, cCmdState& cmd) { RunCmd<ShowPictureByCommand>(chara, cmd); }
void CmdScreenColor(cChara& chara, cCmdState& cmd) { RunCmd<SetScreenColorByCommand>(chara, cmd); }
void CmdBackground(cChara& chara, cCmdState& cmd) { RunCmd<SetBackgroundByCommand>(chara, cmd); }
void CmdSound(cChara& chara, cCmdState& cmd) { RunCmd<PlaySoundByCommand>(chara, cmd); }
void CmdBgm(cChara& chara, cCmdState& cmd) { RunCmd<PlayBgmByCommand>(chara, cmd); }

void InstallEffectCommands() {
  struct Slot {
    eCmdKind kind;
    CmdExecutor exec;
    SysCmdWorker sys;
  };
  const Slot slots[] = {
      {CMD_RUN_EFFECT, CmdEffect, RunSys<ShowEffectByCommand>},
      {CMD_CHARA_EFFECT, CmdCharaEffect, RunSys<StartCharaEffectByCommand>},
      {CMD_SCREEN_EFFECT, CmdScreenEffect, RunSys<StartScreenEffectByCommand>},
      {CMD_PICTURE, CmdPicture, RunSys<ShowPictureByCommand>},
      {CMD_SCREEN_COLOR, CmdScreenColor, RunSys<SetScreenColorByCommand>},
      {CMD_BACKGROUND, CmdBackground, RunSys<SetBackgroundByCommand>},
      {CMD_SOUND, CmdSound, RunSys<PlaySoundByCommand>},
      {CMD_BGM, CmdBgm, RunSys<PlayBgmByCommand>},
  };
  for (const Slot& s : slots) {
    // Replaces what the slot held. The system slot has another number: CMD_RUN_EFFECT is 29 for
    // flows and 14 for items.
    SetCmdExecutor(s.kind, s.exec);
    SetSysCmdWorker(SysCmdKindOf(s.kind), s.sys);
  }
}
