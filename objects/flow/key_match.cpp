// Key-input conditions: a flow's key steps matched, newest first, against the
// run logs of player 1's key state.
#include "objects/flow/key_match.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "app/input/key_states.h"
#include "objects/chara/chara.h"
#include "objects/flow/trigger_kinds.h"
#include "objects/world/stage_world.h"
#include "project/global_records.h"

namespace {

// Slots below kDirRunLogs are directions and the rest are buttons, counted from 0 again in their
// own list. A slot the key state has no log for gives null.
const cRunLog* LogOf(const cKeyState& keys, int slot) {
  if (slot < kDirRunLogs) return slot < keys.m_vDirLogs.Count() ? &keys.m_vDirLogs[slot] : nullptr;
  slot -= kDirRunLogs;
  return slot < keys.m_vButtonLogs.Count() ? &keys.m_vButtonLogs[slot] : nullptr;
}

// A missing log counts as empty, and runs beyond kRunLogLength are ignored.
int RunCount(const cRunLog* log) { return log ? std::min(log->Count(), kRunLogLength) : 0; }

// Direction slots of a step meant for a character facing right, for one
// facing left: left and right, up-left and up-right, down-left and
// down-right change places.
int MirrorSlot(int slot) {
  switch (slot) {
    case 1: return 2;
    case 2: return 1;
    case 5: return 7;
    case 7: return 5;
    case 6: return 8;
    case 8: return 6;
    default: return slot;
  }
}

int StepKey(const cByteVecRec& step, int slot) { return slot < step.m_vKey.Count() ? step.m_vKey[slot] : 0; }

// A step meant for a character facing right, asked while the current
// character faces left.
bool Mirrored(const cByteVecRec& step) {
  const cChara* cur = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr;
  return step.m_cRelDir == 1 && cur && cur->m_nFacing == 0;
}

// The log a step's key entry k reads.
int ReadSlot(int k, bool mirror) { return mirror && k < kDirRunLogs ? MirrorSlot(k) : k; }

// Puts slot s of the cursor at the newest frame of its log.
void SetAtNow(cKeyCursor& c, const cKeyState& keys, int s) {
  // Entry 0 is the newest run. Standing at the present, the cursor has that whole run before it,
  // so its frame count is the run's full length.
  const cRunLog* log = LogOf(keys, s);
  if (RunCount(log) == 0) c.m_bLost[s] = true;
  else c.m_nFrames[s] = (*log)[0].m_nLength;
}

// The cursor at the newest frame of only the logs the step reads: all the
// test of a sequence's newest step needs, and most sequences end there.
cKeyCursor StepCursorAtNow(const cKeyState& keys, const cByteVecRec& step) {
  cKeyCursor c;
  const bool mirror = Mirrored(step);
  for (int k = 0; k < kKeySlots; ++k)
    if (StepKey(step, k) != KEY_NOT_TESTED) SetAtNow(c, keys, ReadSlot(k, mirror));
  return c;
}

// Mode 0 wants no failure, mode 1 at least one match, mode 2 exactly one. A step that tests no key
// therefore passes in mode 0 and fails in modes 1 and 2.
bool ResultByMode(int mode, int matches, int failures) {
  switch (mode) {
    case 0: return failures == 0;
    case 1: return matches >= 1;
    case 2: return matches == 1;
    default: return true;
  }
}

}  // namespace

cKeyCursor KeyCursorAtNow(const cKeyState& keys) {
  cKeyCursor c;
  for (int s = 0; s < kKeySlots; ++s) SetAtNow(c, keys, s);
  return c;
}

// The frames are those before the cursor, not the length of the whole run, so a run still going on
// later is judged as it stood at the cursor. The hold limits are inclusive and apply to held keys
// only.
bool cChara::MatchKeyRun(const sKeyRun& run, int frames, const cByteVecRec& step, int required) {
  if (required == KEY_HELD) {
    if (run.m_nState == 0) return false;
    if (step.m_cAnyHold) return frames >= 1;
    return step.m_sHoldMin <= frames && frames <= step.m_sHoldMax;
  }
  if (required == KEY_RELEASED) return run.m_nState == 0 && frames >= 1;
  return false;
}

// Negative frames move back in time, positive ones forward. With runs of 5, 10 and 20 frames,
// newest first, moving back 7 from the present gives 5 - 7 = -2, then -2 + 10 = 8 frames in the
// second run. Moving forward 4 from there gives 12, which passes the 10 and leaves 2 frames in the
// newest run.
void cChara::ShiftKeyCursor(cKeyCursor& cursor, const cKeyState& keys, int frames) {
  for (int s = 0; s < kKeySlots; ++s) {
    // A lost slot stays lost, also when the cursor moves forward again.
    if (cursor.m_bLost[s]) continue;
    const cRunLog& log = *LogOf(keys, s);
    const int count = RunCount(&log);
    int& pos = cursor.m_nPos[s];
    int64_t v = static_cast<int64_t>(cursor.m_nFrames[s]) + frames;
    if (frames <= 0) {
      while (v < 0) {
        if (pos + 1 >= count) {
          // Past the oldest run the log holds: the move ends here.
          cursor.m_bLost[s] = true;
          v = 0;
          break;
        }
        ++pos;
        v += log[pos].m_nLength;
      }
      // A cursor exactly on the start of a run belongs to the end of the older one: moving back 5
      // in a newest run of 5 lands on the second run with all its frames before it. Without an
      // older run it stays at 0 frames.
      if (v == 0 && !cursor.m_bLost[s] && pos + 1 < count) {
        ++pos;
        v = log[pos].m_nLength;
      }
    } else {
      // In the newest run the count may grow past the run's length, as there is no newer run to
      // move into.
      while (pos > 0 && v > log[pos].m_nLength) {
        v -= log[pos].m_nLength;
        --pos;
      }
    }
    cursor.m_nFrames[s] = static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
  }
}

bool cChara::MatchKeyStep(const cByteVecRec& step, const cKeyCursor& cursor, const cKeyState& keys,
                          int* duration) const {
  const bool mirror = Mirrored(step);
  const int mode = step.m_cKeyMode;
  int matches = 0, failures = 0, dur = 0;
  for (int k = 0; k < kKeySlots; ++k) {
    const int required = StepKey(step, k);
    if (required == KEY_NOT_TESTED) continue;
    const int slot = ReadSlot(k, mirror);
    bool hit = false;
    const int frames = cursor.m_nFrames[slot];
    // A lost log is not read and counts as a failure of its key.
    if (!cursor.m_bLost[slot]) hit = MatchKeyRun((*LogOf(keys, slot))[cursor.m_nPos[slot]], frames, step, required);
    if (!hit) {
      ++failures;
      continue;
    }
    // The duration tells the sequence how far back the next older step lies. For keys held 6 and 4
    // frames, mode 0 gives 4, the time both were down together, and mode 1 gives 6; mode 2 takes
    // the matching key's own frames.
    if (mode == 0) dur = matches == 0 ? frames : std::min(dur, frames);
    else if (mode == 1) dur = matches == 0 ? frames : std::max(dur, frames);
    else if (mode == 2) dur = frames;
    ++matches;
  }
  if (duration) *duration = mode >= 0 && mode <= 2 ? dur : 0;
  return ResultByMode(mode, matches, failures);
}

// Steps are stored oldest first and matched from the last one, which must hold at the present.
// Each older step is then looked for where the newer one began, with up to `tolerance` frames of
// gap allowed between them.
bool cChara::MatchKeySequence(cFlowState& flow, const cVector<const cByteVecRec*>& steps, int tolerance) {
  if (g_KeyStates.empty() || steps.empty()) return false;
  const cKeyState& keys = g_KeyStates[0];
  int k = steps.Count() - 1;
  cKeyCursor cursor = StepCursorAtNow(keys, *steps[k]);
  int duration = 0;
  if (!MatchKeyStep(*steps[k], cursor, keys, &duration)) return false;
  // A repeating flow that matched on the previous check needs only its newest step to go on
  // matching; the older steps are not asked for again.
  if (flow.m_pFlow && flow.m_pFlow->m_cKeyRepeat && flow.m_bKeyHeld) return true;
  // The steps before move the cursor over every log.
  if (k > 0) cursor = KeyCursorAtNow(keys);
  for (;;) {
    if (k == 0) return true;
    ShiftKeyCursor(cursor, keys, -duration);
    --k;
    if (MatchKeyStep(*steps[k], cursor, keys, &duration)) continue;
    if (tolerance == 0) return false;
    bool found = false;
    int moved = 0;
    // Looks for the older step one frame further back at a time; a hit continues from the frame
    // where it was found.
    for (int t = 0; t < tolerance; ++t) {
      ShiftKeyCursor(cursor, keys, -1);
      ++moved;
      if (MatchKeyStep(*steps[k], cursor, keys, &duration)) {
        found = true;
        break;
      }
    }
    if (found) continue;
    // Undoes the search and goes one frame further, into the newer step: with a tolerance of 3 the
    // cursor moves 4 forward, ending 1 after where it began. This accepts two steps that overlap
    // by a frame.
    ShiftKeyCursor(cursor, keys, moved + 1);
    if (!MatchKeyStep(*steps[k], cursor, keys, &duration)) return false;
    // Without Compat669 the overlap is refused if the newer step also matches at that frame.
    if (!g_SystemData.Compat669 && MatchKeyStep(*steps[k + 1], cursor, keys, nullptr)) return false;
  }
}

// A flow without key steps passes. A repeating flow passes on every check that matches, any other
// only on the first of an unbroken series of matches, which m_bKeyWasTrue remembers.
bool cChara::CheckKeyInput(cFlowState& flow) {
  if (flow.m_vKeySteps.empty() || !flow.m_pFlow) return true;
  const cFlow& f = *flow.m_pFlow;
  if (f.m_cKeyRepeat) {
    const bool r = MatchKeySequence(flow, flow.m_vKeySteps, f.m_cKeyLeeway);
    flow.m_bKeyHeld = r ? 1 : 0;
    return r;
  }
  flow.m_bKeyHeld = 0;
  bool r = MatchKeySequence(flow, flow.m_vKeySteps, f.m_cKeyLeeway);
  if (!r) {
    flow.m_bKeyWasTrue = 0;
    return false;
  }
  if (flow.m_bKeyWasTrue) {
    r = false;
    const int group = flow.Group();
    // Keys still held do not start the flow again, but they keep its group busy for this part; the
    // ended mark makes RunFlowPart release it after the flows have stepped.
    if (f.m_cTrigger == TRIGGER_ALWAYS && group != 0) {
      if (cChara* cur = g_pStageWorld ? g_pStageWorld->m_pCurChara : nullptr) cur->m_vGroupBusy.At(group) = 1;
      m_vGroupEnded.At(group) = 1;
      m_bGroupEndPending = 1;
    }
  }
  flow.m_bKeyWasTrue = 1;
  return r;
}

// Looks only at whether each key is down or up in its newest run; hold times and the mirroring for
// facing play no part.
bool cChara::CheckKeyNow(const cKeyState& keys, const cByteVecRec& step) {
  const int mode = step.m_cKeyMode;
  int matches = 0, failures = 0;
  for (int k = 0; k < kKeySlots; ++k) {
    const int required = StepKey(step, k);
    if (required == KEY_NOT_TESTED) continue;
    const cRunLog* log = LogOf(keys, k);
    bool hit = false;
    if (RunCount(log) > 0) {
      const bool on = (*log)[0].m_nState != 0;
      hit = required == KEY_HELD ? on : required == KEY_RELEASED ? !on : false;
    }
    if (hit) {
      ++matches;
      // One match settles mode 1, so the remaining keys need no look.
      if (mode == 1) break;
    } else {
      ++failures;
    }
  }
  return ResultByMode(mode, matches, failures);
}

// The lowest slot that is on wins. 0 is also the answer when no direction is on.
int cChara::GetInputDirection(const cKeyState& keys) {
  for (int s = 0; s < kDirRunLogs; ++s) {
    const cRunLog* log = LogOf(keys, s);
    if (RunCount(log) > 0 && (*log)[0].m_nState != 0) return s;
  }
  return 0;
}

const cKeyState* cChara::PlayerKeys() const {
  if (g_KeyStates.empty()) return nullptr;
  // Only side 0 with an m_nKindB inside the list reads its own entry; every other character reads
  // entry 0.
  const int player = m_nSide == 0 && m_nKindB >= 0 && m_nKindB < g_KeyStates.Count() ? m_nKindB : 0;
  return &g_KeyStates[player];
}

// The matcher the flow model asks for a flow with key steps.
int MatchFlowKeySteps(const cFlow& flow, cChara& chara) {
  // A fresh state has m_bKeyHeld at 0, so the full sequence is tested even for a repeating flow,
  // and the latches of the character's own flows stay untouched.
  cFlowState probe;
  probe.Relink(0, const_cast<cFlow*>(&flow));
  // Relative steps follow the facing of the character asked about.
  cChara* saved = nullptr;
  if (g_pStageWorld) {
    saved = g_pStageWorld->m_pCurChara;
    g_pStageWorld->m_pCurChara = &chara;
  }
  const bool r = chara.MatchKeySequence(probe, probe.m_vKeySteps, flow.m_cKeyLeeway);
  if (g_pStageWorld) g_pStageWorld->m_pCurChara = saved;
  return r ? 1 : 0;
}
