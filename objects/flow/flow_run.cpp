// Stepping a character's running flows once per sub-step, the command
// animations they schedule, and the removal of flows.
#include "database/flow.h"
#include "objects/chara/chara.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_world.h"

namespace {

void ClearCurrent(iStageWorld* world) {
  if (!world) return;
  world->m_pCurChara = nullptr;
  world->m_pCurFlow = nullptr;
  world->m_pCurVars = nullptr;
  world->m_pCurCmd = nullptr;
}

}  // namespace

// Runs before any flow steps in this part, so each timer is compared with m_nFrames as the
// previous step left it. Start zeroes the count, so a timer with m_nStart 0 matches before the
// first step.
void cChara::StartScheduledAnimations() {
  for (const cFlowState& fs : m_vFlowStates) {
    if (!fs.m_bRunning || fs.m_bPaused || fs.m_bHalted) continue;
    for (const cAnimeTimer& t : fs.m_vAnimeTimers) {
      if (t.m_nStart != fs.m_nFrames) continue;
      // A held animation of 5 frames gets 4 extra steps; a duration of 1, or no hold, gets 0.
      const int holdExtra = t.m_nDuration > 1 && t.m_bHold ? t.m_nDuration - 1 : 0;
      cVector<AnimeStepList> patterns;
      patterns.push_back(AnimeRunSteps(t.m_nAnime, holdExtra));
      cAnimePattern player;
      player.SetPatterns(patterns);
      cAnimeRun run;
      StartAnimeRun(run, t.m_nAnime, player, fs.m_nFlowId, 0, t.m_nLeadIn);
      run.m_nSecond = t.m_nDuration;
      // A skip that reaches the end step leaves nothing to show: the run
      // has ended before it starts.
      bool ended = false;
      for (int s = 0; s < t.m_nSkip && !ended; ++s) ended = run.m_Player.Step() == kAnimeEnd;
      if (!ended) m_lAnimeRuns.push_front(run);
    }
  }
}

// Returns 1 when the part is cut short, by a vanish or by HP running out outside the death flows,
// and 0 after a full pass. After a cut the delete marks and group-end marks stay set until a pass
// reaches the end.
int cChara::RunFlowPart(int deathMode, bool ordinary) {
  iStageWorld* world = g_pStageWorld;
  if (world) world->m_pCurChara = this;
  StartScheduledAnimations();
  m_bFlowsStepping = 1;
  // The destructor clears the flag on the early returns in the loop as well.
  struct cSteppingMark {
    int32_t& flag;
    ~cSteppingMark() { flag = 0; }
  } stepping{m_bFlowsStepping};
  // Commands can change the flow list while it is walked, so the count is read anew and the states
  // are indexed each time instead of held by reference.
  for (int i = 0; i < m_vFlowStates.Count(); ++i) {
    if (!m_vFlowStates[i].m_bRunning) continue;
    if (m_vFlowStates[i].m_vCmds.empty()) {
      m_vFlowStates[i].Stop(*this);
      continue;
    }
    if (m_vFlowStates[i].m_bPaused || m_vFlowStates[i].m_bHalted) continue;
    // Read before the step, because the state at this index may be another one, or gone, by the
    // time the trigger is needed again.
    const int trigger = m_vFlowStates[i].Trigger();
    if (deathMode && trigger != TRIGGER_DEATH) continue;
    // A trigger fired by an earlier flow's command clears the current
    // character; each flow steps with its own.
    if (world) world->m_pCurChara = this;
    if (m_vFlowStates[i].Step() == 1 && i < m_vFlowStates.Count()) m_vFlowStates[i].Stop(*this);
    if (ordinary && m_bVanish) return 1;
    if (!deathMode && trigger != TRIGGER_DEATH && m_nHp <= 0) return 1;
  }
  ClearCurrent(world);
  // Cleared by hand so that the pending changes and removals below already run with the flag at 0.
  m_bFlowsStepping = 0;
  if (g_pPendingFlowChanges) g_pPendingFlowChanges->ApplyPending(*this);
  if (m_bFlowRemovePending) {
    // The index stays put after a removal, since the next flow has slid into that place.
    for (int i = 0; i < m_vFlowStates.Count();) {
      if (m_vFlowStates[i].m_bDeleteMark)
        RemoveFlowAt(i);
      else
        ++i;
    }
    m_bFlowRemovePending = 0;
  }
  // Busy marks go only after the loop, so a group whose flow stopped midway stays busy for the
  // flows stepped after it.
  if (m_bGroupEndPending) {
    for (int g = 0; g < kFlowGroups; ++g) {
      if (!m_vGroupEnded.At(g)) continue;
      m_vGroupEnded.At(g) = 0;
      m_vGroupBusy.At(g) = 0;
    }
    m_bGroupEndPending = 0;
  }
  return 0;
}

// Stop comes first because it reads the group through the flow definition, which the second erase
// destroys. The two lists are parallel and lose the same index; later entries have then moved and
// need relinking.
void cChara::RemoveFlowAt(int index) {
  if (index < 0 || index >= m_vFlowStates.Count()) {
    m_vFlowStates.At(index);  // reports the bad index
    return;
  }
  m_vFlowStates[index].Stop(*this);
  RemoveRunsOfFlow(m_vFlowStates[index].m_nFlowId);
  m_vFlowStates.erase(m_vFlowStates.begin() + index);
  if (index < m_vFlows.Count()) m_vFlows.erase(m_vFlows.begin() + index);
  RelinkFlowStates();
}

// Id 0 removes everything and returns 0. Any other id removes each flow carrying it and returns
// the index of the first, or -1: with ids 3, 7, 7, removing 7 takes index 1 twice and returns 1.
int cChara::RemoveFlowsById(int flowId) {
  if (flowId == 0) {
    for (cFlowState& fs : m_vFlowStates) fs.Stop(*this);
    m_vFlowStates.clear();
    m_vFlows.clear();
    m_lAnimeRuns.clear();
    return 0;
  }
  int first = -1;
  for (int i = 0; i < m_vFlowStates.Count();) {
    const cFlow* f = m_vFlowStates[i].m_pFlow;
    if (f && f->m_cId == flowId) {
      if (first < 0) first = i;
      RemoveFlowAt(i);
    } else {
      ++i;
    }
  }
  return first;
}
