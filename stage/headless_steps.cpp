/*
 * Works through a script's steps in order by polling: a call tries the current step and returns at
 * one that must wait, so no wait blocks the game. OnPresented and OnDialogPass share the position
 * m_nNext, and each leaves the steps it cannot act on to the other. Start comes first, since it
 * sets the steps, the key script and the actions. A failure keeps its text, which stops both
 * loops, and asks for the run to end.
 */
#include "stage/headless_steps.h"

#include <cstring>

#include "app/input/key_script.h"
#include "app/scene/scene_mgr.h"
#include "foundation/log.h"
#include "platform/dialog/dialog_actions.h"
#include "platform/files/write_guard.h"
#include "platform/text/error_line.h"
#include "stage/pause_thread.h"
#include "stage/stage.h"

namespace {

// The scene of the kind is current, no other is asked for, and it has faded in.
bool SceneReady(int kind) {
  if (g_SceneMgr.m_nScene != kind || g_SceneMgr.m_nReqScene != kind) return false;
  const cScene* scene = g_SceneMgr.Slot(kind);
  return scene && scene->m_nState >= 1;
}

}  // namespace

std::string TakeRefusedWriteCause() {
  const char* reason = plat::TakeWriteRefusal();
  if (!reason) return "";
  return std::strcmp(reason, "link") == 0 ? ": it is a link, never written through"
                                          : ": it lies outside the project folder, where a script writes nothing";
}

bool IsDialogStep(eStepKind kind) {
  return kind == eStepKind::WaitDialog || kind == eStepKind::Type || kind == eStepKind::Click ||
         kind == eStepKind::Close;
}

// Replaces the whole object first, so no position, failure or key frame of an earlier script
// survives. Messages opened before this call do not satisfy the first message wait.
void cStepRunner::Start(std::vector<ScriptStep> steps, cKeyScript* keys, const StepActions& actions) {
  *this = cStepRunner{};
  m_vSteps = std::move(steps);
  m_pKeys = keys;
  m_Actions = actions;
  m_nMessagesAtKey = MessageWaitsOpened();
}

// Called on every try of a step, but only the first takes the frame, so waits and limits count
// from when the step was first tried; Next clears the flag for the following step.
void cStepRunner::Begin(uint32_t presented) {
  if (m_bStarted) return;
  m_bStarted = true;
  m_nStart = presented;
}

void cStepRunner::Next() {
  ++m_nNext;
  m_bStarted = false;
}

void cStepRunner::Fail(const ScriptStep& step, uint32_t presented, const std::string& why) {
  m_strFailure = "script step " + StepName(step) + " failed at frame " + std::to_string(presented) + ": " + why;
  plat::WriteErrorLine(m_strFailure);
  WriteReportF("%s", m_strFailure.c_str());
  if (m_Actions.EndRun) m_Actions.EndRun();
}

cStepRunner::eResult cStepRunner::Act(const ScriptStep& s, uint32_t presented) {
  const uint32_t next = presented + 1;  // the frame the keys reach
  switch (s.kind) {
    case eStepKind::WaitScene: return SceneReady(s.nValue) ? eResult::Done : eResult::Waiting;
    case eStepKind::WaitState: {
      const cStage* stage = LiveStage();
      const bool now = g_SceneMgr.m_nScene == kSceneStage && stage && stage->StateIndex() == s.nValue;
      return now ? eResult::Done : eResult::Waiting;
    }
    case eStepKind::WaitMessage:
      // A message counts only if it opened after the last key step. Otherwise the message that key
      // was meant to dismiss could still be waiting and satisfy this step too: with 2 opened at
      // the press, the count must reach 3.
      return MessageWaitsForKey() && MessageWaitsOpened() > m_nMessagesAtKey ? eResult::Done : eResult::Waiting;
    case eStepKind::WaitRanking: return RankingListOpen() ? eResult::Done : eResult::Waiting;
    case eStepKind::WaitFrames: return presented - m_nStart >= uint32_t(s.nValue) ? eResult::Done : eResult::Waiting;
    case eStepKind::Press:
    case eStepKind::Hold:
    case eStepKind::Release:
      // Keeps key changes on separate frames. A press of 3 frames acted on at frame 10 goes down
      // at 11 and up at 14; the next key step acts at 14 at the earliest and reaches the keys at
      // 15.
      if (presented < m_nKeysFree) return eResult::Waiting;
      if (s.kind == eStepKind::Release) {
        m_pKeys->Add(next, s.nValue, 0);
      } else {
        m_pKeys->Add(next, s.nValue, 1);
        if (s.kind == eStepKind::Press) m_pKeys->Add(next + uint32_t(s.nFrames), s.nValue, 0);
      }
      // A key step after a press waits for the frame after its release.
      m_nKeysFree = s.kind == eStepKind::Press ? next + uint32_t(s.nFrames) : next;
      m_nMessagesAtKey = MessageWaitsOpened();
      return eResult::Done;
    case eStepKind::Shot: return Shoot(s, presented);
    case eStepKind::DigestStart:
      // Drops a refusal left by an earlier write, so that the cause added below belongs to this
      // one.
      TakeRefusedWriteCause();
      if (m_Actions.StartDigest && m_Actions.StartDigest(s.text)) return eResult::Done;
      Fail(s, presented, "the digest cannot be written to " + s.text + TakeRefusedWriteCause());
      return eResult::Failed;
    case eStepKind::DigestStop:
      if (m_Actions.StopDigest) m_Actions.StopDigest();
      return eResult::Done;
    case eStepKind::End:
      if (m_Actions.EndRun) m_Actions.EndRun();
      return eResult::Done;
    default: return eResult::Waiting;  // the dialog steps act in the dialog's loop
  }
}

void cStepRunner::OnPresented(uint32_t presented) {
  // After the last step, once its keys were let go and a frame saw it, the
  // run ends.
  if (Done() && !m_vSteps.empty() && presented > m_nKeysFree && m_Actions.EndRun) m_Actions.EndRun();
  while (!Done() && !Failed()) {
    const ScriptStep& s = m_vSteps[m_nNext];
    Begin(presented);
    const eResult r = Act(s, presented);
    if (r == eResult::Failed) return;
    if (r == eResult::Done) {
      Next();
      continue;
    }
    // These four have no limit here: nFrames of a press is its length, and a frame wait counts
    // nValue. Another waiting step begun on frame 100 with 600 frames fails at 700, unless Act
    // finishes it on that very frame. A dialog step whose dialog never opens runs out here too.
    const bool limited = s.kind != eStepKind::WaitFrames && s.kind != eStepKind::Press && s.kind != eStepKind::Hold &&
                         s.kind != eStepKind::Release;
    if (limited && presented - m_nStart >= uint32_t(s.nFrames))
      Fail(s, presented, "not done within " + std::to_string(s.nFrames) + " frames");
    return;
  }
}

cStepRunner::eResult cStepRunner::Shoot(const ScriptStep& s, uint32_t presented) {
  TakeRefusedWriteCause();
  // Preset so that the message names a path even if WriteShot is not set or leaves the string
  // alone.
  std::string unwritten = s.text;
  if (m_Actions.WriteShot && m_Actions.WriteShot(s.text, &unwritten)) return eResult::Done;
  Fail(s, presented, "the frame cannot be written to " + unwritten + TakeRefusedWriteCause());
  return eResult::Failed;
}

cStepRunner::eResult cStepRunner::ActOnDialog(const ScriptStep& s, plat::HWND dialog, int resourceId) {
  switch (s.kind) {
    // A negative number accepts whichever dialog is open.
    case eStepKind::WaitDialog: return s.nValue < 0 || s.nValue == resourceId ? eResult::Done : eResult::Waiting;
    case eStepKind::Type: return plat::TypeText(dialog, s.nValue, s.text.c_str()) ? eResult::Done : eResult::Failed;
    case eStepKind::Click: return plat::ClickItem(dialog, s.nValue) ? eResult::Done : eResult::Failed;
    case eStepKind::Close: plat::CloseDialog(dialog); return eResult::Done;
    default: return eResult::Waiting;
  }
}

void cStepRunner::OnDialogPass(plat::HWND dialog, int resourceId, uint32_t presented) {
  while (!Done() && !Failed()) {
    const ScriptStep& s = m_vSteps[m_nNext];
    if (!IsDialogStep(s.kind) && s.kind != eStepKind::Shot) return;
    Begin(presented);
    // While a modal dialog is open nothing may be presented: the frame (and
    // the window with the dialog) is written from the dialog's loop.
    const eResult r = s.kind == eStepKind::Shot ? Shoot(s, presented) : ActOnDialog(s, dialog, resourceId);
    if (r == eResult::Waiting) return;
    if (r == eResult::Failed) {
      // Shoot has already recorded its own cause; only a typing or click step that failed still
      // needs its text.
      if (!Failed())
        Fail(s, presented,
             "the open dialog (" + std::to_string(resourceId) + ") has no control " + std::to_string(s.nValue));
      return;
    }
    Next();
    // One action a pass: the dialog handles it before the next.
    if (s.kind != eStepKind::WaitDialog && s.kind != eStepKind::Shot) return;
  }
}

bool cStepRunner::WaitsForDialog() const {
  if (Done() || Failed()) return false;
  const eStepKind kind = m_vSteps[m_nNext].kind;
  return IsDialogStep(kind) || kind == eStepKind::Shot;
}

void cStepRunner::OnRunEnd(uint32_t presented) {
  // A failure recorded earlier stays, since Fail would overwrite it.
  if (Done() || Failed()) return;
  Fail(m_vSteps[m_nNext], presented, "the run ended before it was done");
}
