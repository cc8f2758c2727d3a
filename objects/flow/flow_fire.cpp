// Firing a trigger: the flows of the trigger kind that pass the latch, the
// exclusion groups, the flow-ID filter, their conditions and their key
// sequence start.
#include "database/flow.h"
#include "objects/chara/chara.h"
#include "objects/flow/cond_check.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

int cChara::FireTrigger(int trigger, cChara* other) {
  // Flow ID 0 means no filter: every flow of the trigger is considered.
  RunFlowsByTrigger(trigger, other, 0);
  return 0;
}

// Lifts the marks that keep a flow from firing or starting again. Until this is called,
// RunFlowsByTrigger passes over a flow that has started.
void cChara::ClearFrameFlags() {
  for (cFlowState& f : m_vFlowStates) {
    f.m_bFiredThisFrame = 0;
    f.m_bStartedThisFrame = 0;
  }
  m_vGroupStarted.assign(kFlowGroups, 0);
}

void cChara::RunFlowsByTrigger(int trigger, cChara* other, int flowId) {
  // Stored flows may carry other numbers; no firing reaches them.
  if (trigger < 0 || trigger >= kTriggerKinds) return;
  iStageWorld* world = g_pStageWorld;
  if (world) world->m_pCurChara = this;
  // The old latch marks a flow before any other test, so a failed attempt also uses up its turn.
  // The new one is checked after the filters. With Compat525 neither is checked.
  const bool oldLatch = g_SystemData.Compat744 && !g_SystemData.Compat525;
  const bool newLatch = !g_SystemData.Compat744 && !g_SystemData.Compat525;
  // The list may change while flows start: its size is read again each time.
  for (int i = 0; i < m_vFlowStates.Count(); ++i) {
    cFlowState& fs = m_vFlowStates[i];
    if (world) world->m_pCurVars = fs.m_nVars;
    if (!fs.m_pFlow || fs.m_pFlow->m_cTrigger != trigger) continue;
    const cFlow& flow = *fs.m_pFlow;
    if (oldLatch) {
      if (fs.m_bFiredThisFrame) continue;
      fs.m_bFiredThisFrame = 1;
    }
    if (fs.m_bRunning || fs.m_bPaused || fs.m_bHalted || fs.m_bStartedThisFrame) continue;
    const int group = fs.Group();
    // Only the always trigger gives way to a busy or started group; group 0 is no group.
    if (trigger == TRIGGER_ALWAYS && group != 0 && (m_vGroupBusy.At(group) || m_vGroupStarted.At(group))) continue;
    if (flowId >= 1 && flow.m_cId != flowId) continue;
    if (newLatch) {
      if (fs.m_bFiredThisFrame) continue;
      // With Compat861 the mark is set before the conditions, so a failure blocks the flow too.
      // Otherwise it is set once they have passed.
      if (g_SystemData.Compat861) fs.m_bFiredThisFrame = 1;
    }
    if (flow.m_cSetPartner && other) {
      const int slot = flow.m_cPartnerSlot;
      cChara* before = m_vTargets.At(slot);
      // The partner goes into its slot before the checks, so that conditions on that target see
      // it. If they fail, the former target is put back; it may be null, which needs clearFirst.
      SetTarget(slot, other, 1);
      if (!CheckFlowConds(fs, this) || !CheckKeyInput(fs)) {
        SetTarget(slot, before, 1);
        continue;
      }
    } else if (!CheckFlowConds(fs, this) || !CheckKeyInput(fs)) {
      continue;
    }
    if (!g_SystemData.Compat861) fs.m_bFiredThisFrame = 1;
    const cKeyState* keys = PlayerKeys();
    // Taken just before the start; without player keys the direction is 0.
    fs.m_nStartDir = keys ? GetInputDirection(*keys) : 0;
    fs.Start();
  }
  if (world) {
    world->m_pCurChara = nullptr;
    world->m_pCurFlow = nullptr;
    world->m_pCurCmd = nullptr;
  }
}

void cChara::SetTarget(int slot, cChara* chara, int clearFirst) {
  if (slot < 0 || slot >= kTargetSlots) {
    m_vTargets.At(slot);  // reports the bad slot
    return;
  }
  if (m_vTargets.Count() < kTargetSlots) m_vTargets.resize(kTargetSlots, nullptr);
  // A null character empties the slot only when clearFirst is set.
  if (!chara && !clearFirst) return;
  cChara*& cell = m_vTargets[slot];
  // The former target drops its link back to this slot, but keeps those from other slots or
  // characters.
  if (cell && cell != chara) {
    cVector<cCharaLink>& links = cell->m_vLinks;
    for (auto it = links.begin(); it != links.end();)
      it = it->m_pChara == this && it->m_nSlot == slot ? links.erase(it) : it + 1;
  }
  cell = chara;
  // Setting the same target again adds no second link.
  if (chara && !IsLinked(chara->m_vLinks, cCharaLink{this, slot})) chara->m_vLinks.push_back(cCharaLink{this, slot});
}
