// Key-input conditions on hand-made run logs of player 1: single runs, steps
// in sequence with the tolerance, edge and repeat modes, relative steps,
// appended flows, the cursor kept inside the log, and the durations of empty
// steps, odd modes and key combinations.
#include "app/input/key_states.h"
#include "database/flow_services.h"
#include "flow_fixture.h"
#include "objects/flow/key_match.h"
#include "objects/flow/trigger_kinds.h"

using namespace objects_test;
using namespace flow_test;

namespace {

enum : int { kRight = 2, kDown = 4, kLeft = 1, kButton1 = 11 };

// Player 1's run logs, every log one long off run unless set.
class ScopedKeys {
 public:
  ScopedKeys() : m_vSaved(g_KeyStates) {
    g_KeyStates.assign(1, cKeyState{});
    Clear();
  }
  ~ScopedKeys() { g_KeyStates = m_vSaved; }
  void Clear() {
    cKeyState& k = g_KeyStates[0];
    k.m_vDirLogs.assign(kDirRunLogs, cRunLog{{0, 100}});
    k.m_vButtonLogs.assign(kButtonRunLogs, cRunLog{{0, 100}});
  }
  // Runs of one slot, newest first.
  void Set(int slot, cRunLog runs) {
    cKeyState& k = g_KeyStates[0];
    (slot < kDirRunLogs ? k.m_vDirLogs[slot] : k.m_vButtonLogs[slot - kDirRunLogs]) = std::move(runs);
  }

 private:
  cVector<cKeyState> m_vSaved;
};

cByteVecRec Held(std::initializer_list<int> slots, int mode = 0) {
  cByteVecRec s;
  for (int slot : slots) s.m_vKey[slot] = KEY_HELD;
  s.m_cAnyHold = 1;
  s.m_cKeyMode = static_cast<int8_t>(mode);
  return s;
}

cFlow KeyFlow(int trigger, std::vector<cByteVecRec> steps, int tolerance, int repeat) {
  cFlow f = FlowOf(trigger, {Cmd(1, 0)});
  for (const cByteVecRec& s : steps) f.m_vKeyStep.push_back(s);
  f.m_cKeyLeeway = static_cast<int8_t>(tolerance);
  f.m_cKeyRepeat = static_cast<int8_t>(repeat);
  return f;
}

struct KeyWorld {
  explicit KeyWorld(std::vector<cFlow> flows) : world(FloorPlan(1)), ch(AddAwake(world, WithFlows(Walker(), flows), 3, 3)) {
    world.m_pCurChara = &ch;
  }
  bool Check(int i) { return ch.CheckKeyInput(ch.m_vFlowStates[i]); }
  testkit::cTestWorld world;
  cNpc& ch;
};

}  // namespace

TEST(KeySeq, RunTable) {
  cByteVecRec range;
  range.m_sHoldMin = 2;
  range.m_sHoldMax = 4;
  cByteVecRec any = range;
  any.m_cAnyHold = 1;
  struct Case {
    sKeyRun run;
    int frames, required;
    bool anyHold, want;
  } cases[] = {
      {{1, 9}, 3, 1, false, true},  {{1, 9}, 1, 1, false, false}, {{1, 9}, 5, 1, false, false},
      {{1, 9}, 5, 1, true, true},   {{1, 9}, 0, 1, true, false},  {{0, 9}, 3, 1, false, false},
      {{0, 9}, 1, 2, false, true},  {{0, 9}, 0, 2, false, false}, {{1, 9}, 3, 2, false, false},
      {{1, 9}, 3, 0, false, false}, {{1, 9}, 3, 3, true, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(cChara::MatchKeyRun(k.run, k.frames, k.anyHold ? any : range, k.required), k.want)
        << k.run.m_nState << " " << k.frames << " " << k.required;
}

TEST(KeySeq, StepsInSequenceWithTheTolerance) {
  ScopedKeys keys;
  // Down held 4 frames, released, then right pressed: newest runs first.
  struct Case {
    int gap, tolerance;
    bool want;
  } cases[] = {{0, 0, true}, {1, 0, false}, {1, 1, true}, {3, 3, true}, {4, 3, false}};
  for (const Case& k : cases) {
    keys.Clear();
    keys.Set(kRight, {{1, 2}, {0, 50}});
    keys.Set(kDown, {{0, 2 + k.gap}, {1, 4}, {0, 50}});
    KeyWorld w({KeyFlow(7, {Held({kDown}), Held({kRight})}, k.tolerance, 1)});
    EXPECT_EQ(w.Check(0), k.want) << k.gap << " " << k.tolerance;
  }
  // The order matters: right then down does not match.
  keys.Clear();
  keys.Set(kRight, {{1, 2}, {0, 50}});
  keys.Set(kDown, {{0, 2}, {1, 4}, {0, 50}});
  KeyWorld w({KeyFlow(7, {Held({kRight}), Held({kDown})}, 3, 1)});
  EXPECT_FALSE(w.Check(0));
}

TEST(KeySeq, EdgeModeHoldsOncePerPressAndBlocksTheGroup) {
  ScopedKeys keys;
  cFlow f = KeyFlow(0, {Held({kButton1})}, 0, 0);
  f.m_cSwitch = 2;
  KeyWorld w({f, KeyFlow(0, {Held({kButton1})}, 0, 1)});
  EXPECT_FALSE(w.Check(0));
  keys.Set(kButton1, {{1, 1}, {0, 50}});
  EXPECT_TRUE(w.Check(0));
  EXPECT_FALSE(w.Check(0));
  EXPECT_EQ(w.ch.m_vGroupBusy[2], 1);
  EXPECT_EQ(w.ch.m_vGroupEnded[2], 1);
  EXPECT_EQ(w.ch.m_bGroupEndPending, 1);
  // The repeat flow holds on every test while the keys match.
  EXPECT_TRUE(w.Check(1));
  EXPECT_TRUE(w.Check(1));
  EXPECT_EQ(w.ch.m_vFlowStates[1].m_bKeyHeld, 1);
  keys.Set(kButton1, {{0, 1}, {1, 5}, {0, 50}});
  EXPECT_FALSE(w.Check(0));
  EXPECT_FALSE(w.Check(1));
  keys.Set(kButton1, {{1, 1}, {0, 1}, {1, 5}, {0, 50}});
  EXPECT_TRUE(w.Check(0));
}

TEST(KeySeq, RepeatModeSkipsOlderStepsWhileHeld) {
  ScopedKeys keys;
  keys.Set(kRight, {{1, 2}, {0, 50}});
  keys.Set(kDown, {{0, 2}, {1, 4}, {0, 50}});
  KeyWorld w({KeyFlow(7, {Held({kDown}), Held({kRight})}, 0, 1)});
  EXPECT_TRUE(w.Check(0));
  // Down forgotten: the newest step alone keeps the held sequence.
  keys.Set(kDown, {{0, 100}});
  EXPECT_TRUE(w.Check(0));
  w.ch.m_vFlowStates[0].m_bKeyHeld = 0;
  EXPECT_FALSE(w.Check(0));
}

TEST(KeySeq, RelativeStepsAreMirroredWhileFacingLeft) {
  ScopedKeys keys;
  cByteVecRec forward = Held({kRight});
  forward.m_cRelDir = 1;
  KeyWorld w({KeyFlow(7, {forward}, 0, 1)});
  keys.Set(kLeft, {{1, 3}, {0, 50}});
  w.ch.m_nFacing = 1;
  EXPECT_FALSE(w.Check(0));
  w.ch.m_nFacing = 0;
  EXPECT_TRUE(w.Check(0));
  // Up-right (7) becomes up-left (5).
  keys.Clear();
  keys.Set(5, {{1, 3}, {0, 50}});
  cByteVecRec diag = Held({7});
  diag.m_cRelDir = 1;
  KeyWorld w2({KeyFlow(7, {diag}, 0, 1)});
  w2.ch.m_nFacing = 0;
  EXPECT_TRUE(w2.Check(0));
}

TEST(KeySeq, AppendedFlowWaitsForTheKeysToBeReleased) {
  ScopedKeys keys;
  keys.Set(kButton1, {{1, 8}, {0, 50}});
  KeyWorld w({});
  cFlowVector added = {KeyFlow(7, {Held({kButton1})}, 0, 0)};
  BuildFlowState(w.ch, added, 1, -1);
  EXPECT_FALSE(w.Check(0));
  keys.Set(kButton1, {{0, 1}, {1, 8}, {0, 50}});
  EXPECT_FALSE(w.Check(0));
  keys.Set(kButton1, {{1, 1}, {0, 1}, {1, 8}, {0, 50}});
  EXPECT_TRUE(w.Check(0));
}

TEST(KeySeq, FallbackMatchRejectedWhenTheNewerStepMatchesUnlessOldSwitch) {
  ScopedKeys keys;
  // Right held 5 frames after 3 off frames: the older "right held" step is
  // found only by the one-frame-forward retry, where the newer step matches too.
  keys.Set(kRight, {{1, 5}, {0, 3}, {0, 50}});
  for (int compat : {0, 1}) {
    ScopedSwitch sw(g_SystemData.Compat669, compat);
    KeyWorld w({KeyFlow(7, {Held({kRight}), Held({kRight})}, 1, 1)});
    EXPECT_EQ(w.Check(0), compat == 1) << compat;
  }
}

TEST(KeySeq, CursorNeverLeavesTheLogAndEmptyStepsLastNoFrames) {
  ScopedKeys keys;
  keys.Set(kRight, {{1, 5}});
  cKeyState& ks = g_KeyStates[0];
  cKeyCursor cur = KeyCursorAtNow(ks);
  EXPECT_EQ(cur.m_nFrames[kRight], 5);
  cChara::ShiftKeyCursor(cur, ks, -3);
  EXPECT_EQ(cur.m_nFrames[kRight], 2);
  EXPECT_FALSE(cur.m_bLost[kRight]);
  cChara::ShiftKeyCursor(cur, ks, -1000000000);
  EXPECT_TRUE(cur.m_bLost[kRight]);
  EXPECT_EQ(cur.m_nPos[kRight], 0);
  // A step tested where the log ran out does not match, even a zero-length hold.
  cByteVecRec zero;
  zero.m_vKey[kRight] = KEY_HELD;
  zero.m_sHoldMin = 0;
  zero.m_sHoldMax = 0;
  KeyWorld w({});
  int dur = -1;
  EXPECT_FALSE(w.ch.MatchKeyStep(zero, cur, ks, &dur));
  // A log with runs of no length: the move back ends at its oldest run.
  keys.Set(kDown, cRunLog(32, sKeyRun{1, 0}));
  cKeyCursor c2 = KeyCursorAtNow(ks);
  cChara::ShiftKeyCursor(c2, ks, -1);
  EXPECT_TRUE(c2.m_bLost[kDown]);
  cChara::ShiftKeyCursor(c2, ks, 5);
  // No tested slot, or a mode outside 0..2: no duration.
  cByteVecRec none;
  EXPECT_TRUE(w.ch.MatchKeyStep(none, KeyCursorAtNow(ks), ks, &dur));
  EXPECT_EQ(dur, 0);
  cByteVecRec odd = Held({kRight});
  odd.m_cKeyMode = 5;
  dur = -1;
  EXPECT_TRUE(w.ch.MatchKeyStep(odd, KeyCursorAtNow(ks), ks, &dur));
  EXPECT_EQ(dur, 0);
  // Combination modes: smallest, largest, exactly one.
  keys.Set(kButton1, {{1, 7}, {0, 50}});
  keys.Set(kButton1 + 1, {{1, 3}, {0, 50}});
  struct Case {
    int mode;
    bool want;
    int dur;
  } cases[] = {{0, true, 3}, {1, true, 7}, {2, false, 3}};
  for (const Case& k : cases) {
    EXPECT_EQ(w.ch.MatchKeyStep(Held({kButton1, kButton1 + 1}, k.mode), KeyCursorAtNow(ks), ks, &dur), k.want);
    EXPECT_EQ(dur, k.dur) << k.mode;
  }
  EXPECT_TRUE(w.ch.MatchKeyStep(Held({kButton1, kButton1 + 2}, 2), KeyCursorAtNow(ks), ks, &dur));
}

TEST(KeySeq, KeysNowAndTheInputDirection) {
  ScopedKeys keys;
  cKeyState& ks = g_KeyStates[0];
  EXPECT_EQ(cChara::GetInputDirection(ks), 0);
  keys.Set(kDown, {{1, 1}});
  keys.Set(9, {{1, 1}});
  EXPECT_EQ(cChara::GetInputDirection(ks), kDown);
  cByteVecRec s = Held({kDown, kButton1});
  EXPECT_FALSE(cChara::CheckKeyNow(ks, s));
  s.m_cKeyMode = 1;
  EXPECT_TRUE(cChara::CheckKeyNow(ks, s));
  s.m_vKey[kButton1] = KEY_RELEASED;
  s.m_cKeyMode = 0;
  EXPECT_TRUE(cChara::CheckKeyNow(ks, s));
  s.m_cKeyMode = 2;
  EXPECT_FALSE(cChara::CheckKeyNow(ks, s));
}

TEST(KeySeq, FlowModelMatcherIsInstalled) {
  ScopedKeys keys;
  keys.Set(kLeft, {{1, 3}, {0, 50}});
  testkit::cTestWorld world(FloorPlan(1));
  cNpc& ch = AddAwake(world, Walker(), 3, 3);
  cByteVecRec forward = Held({kRight});
  forward.m_cRelDir = 1;
  cFlow f = KeyFlow(7, {forward}, 0, 1);
  ch.m_nFacing = 0;
  EXPECT_EQ(MatchKeySteps(f, ch), 1);
  ch.m_nFacing = 1;
  EXPECT_EQ(MatchKeySteps(f, ch), 0);
  EXPECT_EQ(world.m_pCurChara, nullptr);
}
