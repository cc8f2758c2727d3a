/*
 * Runs a flow's commands over successive sub-steps. Start rewinds the flow, Step walks the
 * commands up to a frontier that advances as they finish or run in parallel, and Stop ends the run
 * and reports the flow's group as ended. Each command counts down its own frames and hands its
 * work to the character. The current character, flow and command travel through g_pStageWorld, so
 * the character must be set there before a flow starts or steps.
 */
#include "objects/flow/flow_state.h"

#include <climits>
#include <cmath>

#include "database/flow.h"
#include "database/flow_cmd.h"
#include "graphics/err_box.h"
#include "objects/chara/chara.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/flow/compare.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

iFlowBindings* g_pFlowBindings = nullptr;
iPendingFlowChanges* g_pPendingFlowChanges = nullptr;

// Refreshes pointers after the definitions have moved while keeping the run-time counters of the
// commands. A null flow leaves the command pointers and key steps as they were.
void cFlowState::Relink(int index, cFlow* flow) {
  m_nIndex = index;
  m_pFlow = flow;
  if (!flow) return;
  if (m_vCmds.Count() != flow->m_vCmd.Count()) m_vCmds.resize(flow->m_vCmd.size());
  for (int i = 0; i < m_vCmds.Count(); ++i) m_vCmds.At(i).m_pCmd = &flow->m_vCmd.At(i);
  m_vKeySteps.clear();
  for (const cByteVecRec& step : flow->m_vKeyStep) m_vKeySteps.push_back(&step);
}

int cFlowState::Trigger() const { return m_pFlow ? m_pFlow->m_cTrigger : -1; }

int cFlowState::Group() const {
  if (!m_pFlow) return 0;
  const int g = m_pFlow->m_cSwitch;
  return g >= 1 && g < kFlowGroups ? g : 0;
}

namespace {

// A message that waits for the player's key (neither timed nor chained).
bool IsWaitingMessage(const cFlowCmd& cmd) {
  return cmd.m_cKind == CMD_MESSAGE && cmd.m_vParam.At(15) == 0 && cmd.m_vParam.At(6) == 0;
}

}  // namespace

void cFlowState::Start() {
  m_bRunning = 1;
  m_nFrontier = 0;
  m_nFrames = 0;
  m_bMsgWait = 0;
  for (cCmdState& c : m_vCmds) c.m_bDone = 0;
  m_bStartedThisFrame = 1;
  cChara* cur = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr;
  const int group = Group();
  if (Trigger() == TRIGGER_ALWAYS && group != 0 && cur) {
    cur->m_vGroupBusy.At(group) = 1;
    cur->m_vGroupStarted.At(group) = 1;
  }
  // A stage-start flow started again by one of its own commands does not run
  // its commands once more inside their own run.
  if (Trigger() == TRIGGER_STAGE_START && !m_vCmds.empty() && !m_bRunningAtOnce) RunAtOnce();
}

// Executes the parallel commands from kFirstStageStartCmdKind upwards once each, in list order,
// and then stops the flow, so none of them waits for a later sub-step.
void cFlowState::RunAtOnce() {
  if (g_pStageWorld) {
    g_pStageWorld->m_pCurFlow = this;
    g_pStageWorld->m_pCurVars = m_nVars;
  }
  m_bAbortStep = 0;
  m_bRunningAtOnce = 1;
  for (cCmdState& c : m_vCmds) {
    if (!c.m_pCmd || c.m_pCmd->m_cKind < kFirstStageStartCmdKind || c.m_pCmd->m_cParallel != 1) continue;
    c.Reset();
    // Each of these commands is expected to finish on its first execution, which means a total of
    // at most 1.
    if (!c.Step()) DebugErrBoxF("使用時間0なので、ここにくることはあり得ないはず！");
    if (m_bAbortStep) break;
    c.m_bDone = 1;
  }
  m_bRunningAtOnce = 0;
  cChara* cur = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr;
  if (cur) Stop(*cur);
}

int cFlowState::Step() {
  if (g_pStageWorld) {
    g_pStageWorld->m_pCurFlow = this;
    g_pStageWorld->m_pCurVars = m_nVars;
  }
  m_bAbortStep = 0;
  const int count = m_vCmds.Count();
  if (count == 0) return 1;
  // The frontier is the furthest command reached. With A parallel for 10 frames, then B for 3,
  // then C: the first sub-step runs A and B, the third finishes B and moves the frontier to C, and
  // the fourth runs A and C.
  for (int i = 0; i <= m_nFrontier && i < count; ++i) {
    cCmdState& c = m_vCmds.At(i);
    if (c.m_bDone) continue;
    const cFlowCmd& cmd = *c.m_pCmd;
    // No frames left means not started, so the command is loaded here. Stop zeroes the count for
    // this reason: the next run then resets every command.
    if (c.m_nLeft == 0) {
      c.Reset();
      if (!IsWaitingMessage(cmd) && cmd.m_cParallel == 0) m_bMsgWait = 0;
    }
    if (cmd.m_cParallel == 1) {
      const int finished = c.Step();
      if (TakeRestart()) return 0;
      if (finished) {
        c.m_bDone = 1;
        // The last command in the list ends the flow even if earlier parallel commands still have
        // frames left.
        if (i == count - 1) return 1;
      }
      if (i == m_nFrontier) m_nFrontier = i + 1;
      if (m_bAbortStep) return 0;
      continue;
    }
    const int finished = c.Step();
    if (TakeRestart()) return 0;
    if (!finished) {
      if (m_bAbortStep) return 0;
      continue;
    }
    c.m_bDone = 1;
    if (IsWaitingMessage(cmd)) m_bMsgWait = 1;
    if (i == count - 1) return 1;
    ++m_nFrontier;
    // The command after a sequential one starts on the next sub-step, not in this one.
    break;
  }
  if (m_vCmds.At(count - 1).m_bDone) return 1;
  // StartScheduledAnimations compares its timers with this count.
  ++m_nFrames;
  return 0;
}

bool cFlowState::TakeRestart() {
  if (!m_bRestarted) return false;
  // The flow starts again from its first command: nothing of the step that
  // restarted it may mark a command done or end the flow.
  m_bRestarted = 0;
  return true;
}

void cFlowState::MarkGroupEnded(cChara& chara) {
  const int group = Group();
  if (group == 0) return;
  chara.m_vGroupEnded.At(group) = 1;
  chara.m_bGroupEndPending = 1;
}

void cFlowState::Stop(cChara& chara) {
  if (!m_bRunning) return;
  m_bRunning = 0;
  if (g_pFlowBindings) g_pFlowBindings->Clear(*this);
  for (cCmdState& c : m_vCmds) c.m_nLeft = 0;
  MarkGroupEnded(chara);
  // CheckKeyInput refuses a match while this latch is set. Clearing it lets keys that are still
  // held start the flow again after it stops.
  if (!g_SystemData.Compat875 && Trigger() != TRIGGER_ALWAYS) m_bKeyWasTrue = 0;
}

// The running flag is left alone; RunFlowPart passes the flow over because of m_bHalted, which
// Start does not clear.
void cFlowState::Interrupt(cChara& chara) {
  m_bHalted = 1;
  if (!m_bRunning) return;
  for (cCmdState& c : m_vCmds) c.m_nLeft = 0;
  MarkGroupEnded(chara);
}

void cCmdState::Reset() {
  m_nLeft = m_nTotal;
  m_bDone = 0;
  m_dAngle = 0;
  m_dOffX = m_dOffY = 0;
  m_nArrive = 0;
  m_nRepeat = 0;
  m_dVelX = m_dVelY = 0;
  m_nWantFacing = 0;
  m_bStarted = 0;
  m_dWaveA = m_dWaveB = 0;
  m_nLastFacing = 0;
  m_nCalls = 0;
  m_qPoints.clear();
  // Bindings come last so that the clearing above cannot wipe what they set. An arrange command
  // must not take them, as they are meant for the command after it.
  if (!m_pCmd || m_pCmd->m_cKind == CMD_ARRANGE || !g_pStageWorld || !g_pFlowBindings) return;
  cChara* chara = g_pStageWorld->m_pCurChara;
  cFlowState* flow = g_pStageWorld->m_pCurFlow;
  if (chara && flow) g_pFlowBindings->ApplyAndClear(*chara, *flow, *this);
}

// A total of 3 returns 0, 0, 1. Totals of 0 and 1 both execute once and finish, because the work
// is done before the count is tested.
int cCmdState::Step() {
  cChara* chara = nullptr;
  if (g_pStageWorld) {
    g_pStageWorld->m_pCurCmd = this;
    chara = g_pStageWorld->m_pCurChara;
  }
  if (chara) chara->ExecCommand(*this);
  if (m_nLeft > 1) {
    --m_nLeft;
    return 0;
  }
  m_nLeft = 0;
  return 1;
}

// Timing 1 derives the speed from distance and total, timing 2 the total from distance and speed.
// Distance 3 with step 1 and clone value 2 is 5, or 80 after the factor 16; over 20 frames that
// gives speed 4, and at speed 4 it gives 20 frames.
void cCmdState::SolveMoveTiming(const cFlowCmd& cmd, int cloneValue) {
  const cEdMove* move = cmd.m_spMove.get();
  if (!move || move->m_cTiming == 0) return;
  double d = static_cast<double>(move->m_sDist) + static_cast<double>(move->m_sDistStep) * cloneValue;
  if (move->m_cDistUnit != 1) d *= 16;
  if (move->m_cTiming == 1) {
    // A total of 0 still executes once: that one execution covers the distance.
    m_dSpeed = m_nTotal != 0 ? d / m_nTotal : d;
    return;
  }
  if (move->m_cTiming != 2) return;
  const double q = m_dSpeed != 0 ? d / m_dSpeed : HUGE_VAL;
  // Tested before the cast, since converting a double outside the int range is undefined. A speed
  // of 0 also ends up here.
  if (!std::isfinite(q) || std::fabs(q) >= static_cast<double>(INT_MAX)) {
    m_nTotal = INT_MAX;  // never ends by itself
    return;
  }
  int total = static_cast<int>(q);
  // Distance and speed of opposite sign give a negative total: -80 at speed 4 becomes 20 frames.
  // Under Compat695 it stays -20, and the command finishes on its first execution.
  if (total < 0 && !g_SystemData.Compat695) total = -total;
  m_nTotal = total;
}
