/*
 * Halts the game for a set time or shows a text message, by way of the stage's pop-up list and its
 * single wait request. Flow commands and hero system commands enter through thin wrappers that end
 * in the same two functions, and for messages they differ in where the chained flag comes from.
 * The order is fixed: the pop-up is set up, the wait request is filled, the pause thread runs, and
 * only then are the answer read and the pop-up removed. The stage world is shared by all these
 * steps, so without one the commands do nothing.
 */
#include "objects/cmd/message_cmds.h"

#include <iterator>

#include "app/scene/frame_requests.h"
#include "app/scene/scene_mgr.h"
#include "database/flow_cmd.h"
#include "graphics/font.h"
#include "objects/chara/chara.h"
#include "objects/chara/hero.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/cmd/sys_cmd_table.h"
#include "objects/flow/flow_state.h"
#include "objects/fx/popup.h"
#include "objects/world/stage_lists.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

constexpr int kReplayMode = 4;
constexpr int kMessageOpenSound = 11;

// Message parameters.
enum {
  // The values are positions in the command's m_vParam, so they must keep matching the stored
  // order.
  MSG_POS = 0,
  MSG_X = 1,
  MSG_Y = 2,
  MSG_OFF_X = 3,
  MSG_OFF_Y = 4,
  MSG_KEEP_INSIDE = 5,
  MSG_END = 6,
  MSG_TIME = 7,
  MSG_WAIT = 8,
  MSG_EXPAND = 9,
  MSG_FIXED = 10,
  MSG_REFRESH = 11,
  MSG_USE_ID = 12,
  MSG_ID = 13,
  MSG_OUTLINE = 14,
  MSG_ERASE = 15,
  MSG_INTERVAL = 16,
  MSG_TIME_1 = 17,
  MSG_UNIT = 18,
  MSG_CHOICES = 19,
  MSG_WRITE = 20,
};
// Display ends.
enum { END_KEY = 0, END_STAGE = 1, END_TIME = 2 };

// The result rule: flow variable A gets the value, and B is cleared with
// Compat981.
void WriteChosenValue(int32_t value) {
  // With no current flow variables the answer is dropped. The stage world itself is not tested
  // here; the caller has done that.
  int32_t* vars = g_pStageWorld->m_pCurVars;
  if (!vars) return;
  vars[0] = value;
  if (g_SystemData.Compat981) vars[1] = 0;
}

// The entry is found by its address, as a message need not have an ID. The pointer is compared and
// not followed, and without a match nothing is removed.
void RemovePopup(cPopup* popup) {
  cList<cPopup>& list = g_pStageWorld->m_lPopups;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (&*it != popup) continue;
    it->FreeSurface();
    list.erase(it);
    return;
  }
}

// Modes 1 to 3 anchor to the character running the command, 4 to 6 to the first hero; other modes,
// or no hero, give 0.
int AnchorId(cChara& chara, int posMode) {
  if (posMode >= 1 && posMode <= 3) return chara.m_nId;
  if (posMode >= 4 && posMode <= 6) return g_Heroes.empty() ? 0 : g_Heroes.front().m_nId;
  return 0;
}

}  // namespace

void RunGameWait(cChara& /*chara*/, const cFlowCmd& cmd) {
  iStageWorld* w = g_pStageWorld;
  if (!w) return;
  // Six frames for each tenth of a second: a parameter of 15 gives 90 frames, used for both the
  // pop-up and the wait.
  const int frames = cmd.m_vParam.At(0) * 6;
  cPopup& timer = w->m_lPopups.emplace_back();
  timer.Setup(POPUP_TIMER, "", 0, 0, 0, POPPOS_CENTRE, 0, 0, 0, 0, 0, 0, 1, kDispTimed, frames, 1, 0, 0, 0, 0, 0, 0, 0,
              0, 0, nullptr, 1);
  // Messages use this same request, so the key flag, lead-in and choices an earlier one left must
  // be reset here.
  cWaitRequest& r = w->m_WaitRequest;
  r.m_nKind = WAIT_GAME;
  r.m_nLeadIn = 0;
  r.m_bKey = 0;
  r.m_nFrames = frames;
  r.m_vChoices.clear();
  r.m_nChoiceCount = 0;
  w->StartPauseThread(0);
  if (!w->m_lPopups.empty()) w->m_lPopups.pop_back();
}

void ShowMessage(cChara& chara, const cFlowCmd& cmd, int chained) {
  iStageWorld* w = g_pStageWorld;
  if (!w || w->m_bCloseRequest) return;
  auto param = [&cmd](int i) { return cmd.m_vParam.At(i); };
  cList<cPopup>& list = w->m_lPopups;
  auto found = list.end();
  // Without the ID flag nothing is looked up: the message becomes a new pop-up, and an erase has
  // no effect.
  if (param(MSG_USE_ID)) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->m_nSetting1 && it->m_nSetting2 == param(MSG_ID)) {
        found = it;
        break;
      }
  }
  if (param(MSG_ERASE)) {
    if (found != list.end()) {
      found->FreeSurface();
      list.erase(found);
    }
    return;
  }
  cPopup* popup;
  if (found != list.end()) {
    // The size has to be that of the text as shown, so choices are expanded first. The list
    // collected here is thrown away; Setup gets its own below.
    const bool expand = param(MSG_EXPAND) && param(MSG_CHOICES);
    cVector<cChoiceRec> scratch;
    const std::string text = expand ? ExpandPopupText(cmd.m_strText, 1, 1, &scratch, 0) : cmd.m_strText;
    const SIZE size = MeasureText(text.c_str());
    // A text of the same size reuses the pop-up. Otherwise a new one is put in front of the entry
    // that followed the old one, which keeps its place in the list.
    if (size.cx == found->m_nW && size.cy == found->m_nH) {
      popup = &*found;
    } else {
      found->FreeSurface();
      popup = &*list.emplace(list.erase(found));
    }
  } else {
    popup = &list.emplace_back();
  }
  // The one-frame flag overrides the time; otherwise 20 tenths give 120 frames.
  const int frames = param(MSG_TIME_1) ? 1 : param(MSG_TIME) * 6;
  const int posMode = param(MSG_POS);
  // Stays empty unless the command has choices, and that later decides whether an answer is read.
  cVector<cChoiceRec> choices;
  popup->Setup(POPUP_TEXT, cmd.m_strText, 0, 0, 0, posMode, param(MSG_UNIT), param(MSG_X), param(MSG_Y),
               param(MSG_OFF_X), param(MSG_OFF_Y), param(MSG_KEEP_INSIDE), param(MSG_FIXED), param(MSG_END), frames,
               param(MSG_WAIT), AnchorId(chara, posMode), chained, param(MSG_EXPAND), param(MSG_REFRESH),
               param(MSG_INTERVAL), param(MSG_OUTLINE), param(MSG_USE_ID), param(MSG_ID), param(MSG_CHOICES),
               param(MSG_CHOICES) ? &choices : nullptr, 0);
  // A message shown until the stage ends is not waited for: it stays.
  if (!param(MSG_WAIT) || param(MSG_END) == END_STAGE) return;
  // A key-ended message waits with no frame count, a timed one with the key flag off.
  if (param(MSG_END) == END_KEY) {
    w->SetWaitRequest(WAIT_MESSAGE, 1, 0, chained, &choices);
    if (!chained) PlaySysSound(kMessageOpenSound);
  } else {
    w->SetWaitRequest(WAIT_MESSAGE, 0, frames, chained, &choices);
  }
  w->StartPauseThread(1);
  if (!choices.empty()) {
    // The index is valid only after the pause thread has run, since the answer is given during the
    // wait.
    const int chosen = w->m_WaitRequest.m_nChosen;
    if (param(MSG_WRITE)) WriteChosenValue(choices.At(chosen).m_nValue);
    // What is recorded is the index of the choice, not its value.
    if (g_SceneMgr.m_nGameMode != kReplayMode) w->PushChoice(chosen);
  }
  RemovePopup(popup);
}

void CmdGameWait(cChara& chara, cCmdState& cmd) {
  if (cmd.m_pCmd) RunGameWait(chara, *cmd.m_pCmd);
}

void CmdMessage(cChara& chara, cCmdState& cmd) {
  if (!cmd.m_pCmd || !g_pStageWorld) return;
  const cFlowState* flow = g_pStageWorld->m_pCurFlow;
  ShowMessage(chara, *cmd.m_pCmd, flow ? flow->m_bMsgWait : 0);
}

int SysCmdGameWait(cHero& hero, cFlowCmd& cmd) {
  RunGameWait(hero, cmd);
  return 0;
}

int SysCmdMessage(cHero& hero, cFlowCmd& cmd) {
  if (!g_pStageWorld) return 0;
  // The flag is passed on before it is set, so the first message opens unchained and the ones
  // after it count as chained.
  ShowMessage(hero, cmd, g_pStageWorld->m_bListMsg);
  g_pStageWorld->m_bListMsg = 1;
  return 0;
}

void InstallMessageCommands() {
  // Slots a caller has filled already are left alone.
  if (!GetCmdExecutor(CMD_GAME_WAIT)) SetCmdExecutor(CMD_GAME_WAIT, CmdGameWait);
  if (!GetCmdExecutor(CMD_MESSAGE)) SetCmdExecutor(CMD_MESSAGE, CmdMessage);
  // System workers have their own numbering, so the command kind is converted before the slot is
  // looked up.
  if (!GetSysCmdWorker(SysCmdKindOf(CMD_GAME_WAIT))) SetSysCmdWorker(SysCmdKindOf(CMD_GAME_WAIT), SysCmdGameWait);
  if (!GetSysCmdWorker(SysCmdKindOf(CMD_MESSAGE))) SetSysCmdWorker(SysCmdKindOf(CMD_MESSAGE), SysCmdMessage);
}
