/*
 * Turns a character's flows into run-time flows that are ready to start. BuildFlowState expands
 * the loops, places the flows in the character, links one cFlowState to each and has
 * PrepareCommand work out the durations and speeds of its commands. ScheduleAnimations comes last,
 * because it adds up those durations to time the animations. Times are stored in tenths of a
 * second and become frames times the steps per frame.
 */
#include "objects/flow/flow_build.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "database/database.h"
#include "foundation/log.h"
#include "objects/chara/chara.h"
#include "objects/cmd/cmd_exec.h"
#include "objects/flow/loop_expand.h"
#include "objects/move/move_prepare.h"
#include "objects/world/step_consts.h"

namespace {

int ClampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The timing solver each command kind needs when its flow is built. The
// command is the character's own copy: the jump writes its duration into it.
using PrepareFn = void (*)(cChara& chara, cCmdState& state, cFlowCmd& cmd, int cloneValue);

void PrepareMoveTiming(cChara&, cCmdState& state, cFlowCmd& cmd, int cloneValue) {
  if (cmd.m_spMove && cmd.m_spMove->m_cTiming != 0) state.SolveMoveTiming(cmd, cloneValue);
}

// Indexed by command kind. Kinds beyond the written entries are null and need no solver, as are
// kinds outside the table.
PrepareFn PrepareFor(int kind) {
  static const PrepareFn table[CMD_KIND_COUNT] = {
      nullptr,           nullptr,           PrepareMoveTiming, PrepareMoveTiming, PrepareCircleMove, PrepareMoveTiming,
      PrepareHomingMove, PrepareMoveTiming, nullptr,           nullptr,           PrepareJump,
  };
  return kind >= 0 && kind < CMD_KIND_COUNT ? table[kind] : nullptr;
}

void PrepareCommand(cChara& chara, cCmdState& state, cFlowCmd& cmd, int cloneValue, int steps) {
  state.m_pCmd = &cmd;
  // A clone's number lengthens the time: time 5, step 1 and clone 3 make 8 tenths, which is 48
  // frames, or 96 steps at 2 steps per frame.
  const int64_t tenths = static_cast<int64_t>(cmd.m_sTime) + static_cast<int64_t>(cmd.m_sTimeStep) * cloneValue;
  state.m_nTotal = ClampToInt(tenths * 6 * steps);
  if (const cEdMove* move = cmd.m_spMove.get()) {
    // Divided by the steps, so that a frame covers the same distance however many steps it has:
    // speed 25, step 5, clone 2 and 2 steps give 1.75 per step.
    state.m_dSpeed = (move->m_sSpeed + static_cast<double>(move->m_sSpeedStep) * cloneValue) * 0.1 / steps;
    if (move->m_cInertia) state.m_dSpeed2 = move->m_sMaxSpeed * 0.1 / steps;
    state.m_nDirCode = move->m_cDir;
  }
  // The solver runs last and finds the total, speed and direction already in the state.
  if (cmd.m_cSystem == 0)
    if (PrepareFn prepare = PrepareFor(cmd.m_cKind)) prepare(chara, state, cmd, cloneValue);
}

// Frames (at 60 per second) before the first looping frame of an animation.
int LeadInFrames(int anime) {
  const cVector<cAnime>& list = g_Database.m_vAnime;
  if (list.empty()) return 0;
  int64_t tenths = 0;
  for (const cAnimeFrame& f : list.At(anime).m_vFrame) {
    // Only the frames before the first locked one count; without a locked frame the whole
    // animation is lead-in.
    if (f.m_nLock) break;
    tenths += f.m_nTime;
  }
  return ClampToInt(tenths * 6);
}

bool UsesCommandAnime(const cFlowCmd& cmd) {
  if (cmd.m_sAnime <= 0) return false;
  return !cmd.m_spMove || cmd.m_spMove->m_cMoveAnime == 2;
}

int16_t ClampShort(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

// Schedules the command animations of a flow so that each animation's
// lead-in ends when its command starts.
void ScheduleAnimations(cFlowState& state, int steps) {
  state.m_vAnimeTimers.clear();
  int64_t t = 0;
  for (int i = 0; i < state.m_vCmds.Count(); ++i) {
    const cCmdState& cs = state.m_vCmds[i];
    const cFlowCmd& cmd = *cs.m_pCmd;
    if (UsesCommandAnime(cmd)) {
      const int64_t lead = LeadInFrames(cmd.m_sAnime);
      // What is left of the lead-in, in steps, after the commands before this one have used up
      // their time.
      int64_t e = lead * steps;
      cAnimeTimer timer;
      bool early = false;
      for (int j = i - 1; j >= 0; --j) {
        const cCmdState& before = state.m_vCmds[j];
        // Parallel commands take no time of their own in the sequence, so they are left out here
        // and in t.
        if (before.m_pCmd->m_cParallel == 1) continue;
        e -= before.m_nTotal;
        if (e < 1) {
          early = true;
          break;
        }
      }
      // The lead-in fits before the command: a lead-in of 30 frames after 48 frames of commands
      // starts at 18, at one step per frame.
      if (early) {
        timer.m_nStart = ClampToInt(t - lead * steps);
        timer.m_nSkip = 0;
        timer.m_nLeadIn = ClampShort(lead);
      } else {
        // The lead-in is too long, so the animation starts with the flow and skips the excess: 30
        // frames after only 20 gives a skip of 10 and a lead-in of 20.
        const int64_t skip = std::min<int64_t>(e / steps, lead);
        timer.m_nStart = 0;
        timer.m_nSkip = ClampShort(skip);
        timer.m_nLeadIn = ClampShort(lead - skip);
      }
      timer.m_nStartCopy = timer.m_nStart;
      timer.m_nAnime = cmd.m_sAnime;
      timer.m_nDuration = ClampShort(static_cast<int64_t>(cmd.m_sTime) * 6);
      timer.m_bHold = cmd.m_cKind == CMD_SWORD || cmd.m_cKind == CMD_JUMP ? 0 : 1;
      state.m_vAnimeTimers.push_back(timer);
    }
    if (cmd.m_cParallel != 1) t += cs.m_nTotal;
  }
}

}  // namespace

int BuildFlowState(cChara& chara, cFlowVector& flows, int append, int position) {
  // Done on the given vector itself, before anything is copied or counted, so the states below
  // match the expanded commands.
  for (cFlow& f : flows) ExpandLoops(f.m_vCmd);
  const int added = flows.Count();
  int base = 0;
  if (append == 0) {
    if (&flows != &chara.m_vFlows) chara.m_vFlows = flows;
    chara.m_vFlowStates.clear();
    chara.m_vFlowStates.resize(flows.size());
  } else {
    const int count = chara.m_vFlows.Count();
    base = position < 0 || position >= count ? count : position;
    // `flows` may be the character's own vector, and a vector cannot insert a range of its own
    // elements.
    const cFlowVector copies = flows;
    chara.m_vFlows.insert(chara.m_vFlows.begin() + base, copies.begin(), copies.end());
    chara.m_vFlowStates.insert(chara.m_vFlowStates.begin() + base, static_cast<size_t>(added), cFlowState{});
  }
  const int steps = steps::Count();
  const int clone = chara.m_nPlaceParam;
  bool badGroup = false;
  for (int i = 0; i < added; ++i) {
    cFlowState& state = chara.m_vFlowStates.At(base + i);
    cFlow& flow = chara.m_vFlows.At(base + i);
    state.m_nIndex = base + i;
    // The run-time flow only points to the flow, its key steps and its commands, which stay in the
    // character's vectors. Resizing those vectors invalidates the pointers.
    state.m_pFlow = &flow;
    state.m_nFlowId = chara.m_nFlowSerial++;
    state.m_vKeySteps.clear();
    for (const cByteVecRec& step : flow.m_vKeyStep) state.m_vKeySteps.push_back(&step);
    state.m_vCmds.assign(flow.m_vCmd.size(), cCmdState{});
    for (int c = 0; c < flow.m_vCmd.Count(); ++c) PrepareCommand(chara, state.m_vCmds[c], flow.m_vCmd[c], clone, steps);
    // Only noted here, so that several bad groups give one report for the whole build.
    if (flow.m_cSwitch < 0 || flow.m_cSwitch >= kFlowGroups) badGroup = true;
  }
  if (append != 0) {
    for (int i = 0; i < added; ++i) {
      cFlowState& state = chara.m_vFlowStates.At(base + i);
      state.m_bKeyWasTrue = state.m_pFlow->m_cKeyRepeat == 0 ? 1 : 0;
    }
    // The insertion may have moved the older flows in memory and shifted those behind `base`, so
    // their run-time flows have to be linked again.
    chara.RelinkFlowStates();
  }
  for (int i = 0; i < added; ++i) ScheduleAnimations(chara.m_vFlowStates.At(base + i), steps);
  if (badGroup) WriteReportF("フローの排他グループが範囲外です（グループなしとして扱います）");
  return added;
}
