#include "app/input/key_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs a sequence of direction words through the repeat filter (18 / 6) and
// returns what passed.
std::vector<uint16_t> Repeat(const std::vector<uint16_t>& input) {
  cKeyState ks;
  ks.SetRepeat(18, 6);
  std::vector<uint16_t> out;
  for (uint16_t d : input) {
    ks.m_wDir = d;
    ks.ApplyRepeat();
    out.push_back(ks.m_wDir);
  }
  return out;
}

}  // namespace

TEST(KeyRepeat, HeldRightPassesAt0_18_24_30_36) {
  std::vector<uint16_t> out = Repeat(std::vector<uint16_t>(40, kDirRight));
  std::vector<int> passed;
  for (int f = 0; f < 40; ++f)
    if (out[f]) passed.push_back(f);
  EXPECT_EQ(passed, (std::vector<int>{0, 18, 24, 30, 36}));
}

TEST(KeyRepeat, EachAxisRepeatsOnItsOwn) {
  // Right from frame 0; Up added at frame 10 and held.
  std::vector<uint16_t> input(40, kDirRight);
  for (int f = 10; f < 40; ++f) input[f] |= kDirUp;
  std::vector<uint16_t> out = Repeat(input);
  std::vector<uint16_t> expected(40, 0);
  expected[0] = kDirRight;
  expected[10] = kDirUp;  // the new vertical part passes; right stays held back
  for (int f : {18, 24, 30, 36}) expected[f] |= kDirRight;
  for (int f : {28, 34}) expected[f] |= kDirUp;
  EXPECT_EQ(out, expected);

  // Letting go and pressing again passes at once; a changed side passes too.
  out = Repeat({kDirLeft, kDirLeft, 0, kDirLeft, kDirRight, kDirRight});
  EXPECT_EQ(out, (std::vector<uint16_t>{kDirLeft, 0, 0, kDirLeft, kDirRight, 0}));
}

TEST(KeyRepeat, ZeroIntervalNeverRepeats) {
  cKeyState ks;
  ks.SetRepeat(2, 0);
  int passes = 0;
  for (int f = 0; f < 20; ++f) {
    ks.m_wDir = kDirDown;
    ks.ApplyRepeat();
    passes += ks.m_wDir != 0;
  }
  EXPECT_EQ(passes, 1);
}

TEST(KeyLatch, ButtonWordsBecomePresses) {
  struct Step {
    uint16_t in, out;
  };
  // Mask 31: buttons 1..5 latched, button 6 (32) passes untouched.
  const Step steps[] = {
      {0, 0},   {1, 1},    // press 1: reported once
      {1, 0},   {1, 0},    // held: nothing
      {3, 0},              // 2 pressed while 1 held: nothing
      {2, 0},              // 1 released, 2 still held: nothing
      {0, 0},              // all released: latch resets
      {2, 2},              // 2 alone: reported
      {0, 0},   {5, 5},    // two at once: both reported on the press frame
      {5, 0},   {0, 0},
      {32, 32}, {32, 32},  // outside the mask: every frame
      {33, 33}, {33, 32},  // button 1 latched, button 6 still passes
  };
  cKeyState ks;
  int frame = 0;
  for (const Step& s : steps) {
    ks.m_wButtons = s.in;
    ks.LatchPress(31);
    EXPECT_EQ(ks.m_wButtons, s.out) << "frame " << frame;
    ++frame;
  }

  // Mask 0 means all eight buttons.
  cKeyState all;
  all.m_wButtons = 128;
  all.LatchPress(0);
  EXPECT_EQ(all.m_wButtons, 128);
  all.LatchPress(0);
  EXPECT_EQ(all.m_wButtons, 0);
}

TEST(KeyHistory, FramesAgoFollowTheRing) {
  cKeyState ks;
  // Direction: 0 for 3 frames, right for 2, left for 1 (newest).
  for (uint16_t d : {0, 0, 0, 2, 2, 1}) {
    ks.m_wDir = d;
    ks.m_wButtons = d == 1 ? 4 : 0;
    ks.PushHistory();
  }
  const uint16_t expected[] = {1, 2, 2, 0, 0, 0};
  for (int n = 0; n < 6; ++n) EXPECT_EQ(ks.GetHistory(0, n), expected[n]) << n;
  EXPECT_EQ(ks.GetHistory(1, 0), 4);
  EXPECT_EQ(ks.GetHistory(1, 1), 0);
  EXPECT_EQ(ks.GetHistory(0, 1, 1), 0);  // right masked away
  EXPECT_EQ(ks.m_History[0][ks.m_nHistoryHead[0]].m_nFrames, 1);

  ks.ClearHistory();
  EXPECT_EQ(ks.m_nHistoryHead[0], 0);
  EXPECT_EQ(ks.GetHistory(0, 0), 0);
}

TEST(KeyHistory, OlderThanTheRingWalksOnceRound) {
  // 32 entries of one frame each: values 1..32, newest 32.
  cKeyState ks;
  for (int i = 1; i <= 32; ++i) {
    ks.m_wDir = static_cast<uint16_t>(i);
    ks.PushHistory();
  }
  EXPECT_EQ(ks.GetHistory(0, 0), 32);
  EXPECT_EQ(ks.GetHistory(0, 31), 1);
  // Past the reach of the entries the walk steps back 32 times, which brings
  // it round to the newest entry again.
  EXPECT_EQ(ks.GetHistory(0, 32), 32);
  EXPECT_EQ(ks.GetHistory(0, 2147483647), 32);
}

TEST(KeyRunLogs, RunsNewestFirstAndStay32Long) {
  cKeyState ks;
  // Right 3 frames, then right+up 2 frames, with button 2 in the last frame.
  const uint16_t dirs[] = {2, 2, 2, 6, 6};
  for (int f = 0; f < 5; ++f) {
    ks.m_wDir = dirs[f];
    ks.m_wButtons = f == 4 ? 2 : 0;
    ks.UpdateRunLogs();
  }
  auto runs = [](const cRunLog& log, int n) {
    return std::vector<sKeyRun>(log.begin(), log.begin() + n);
  };
  EXPECT_EQ(runs(ks.m_vDirLogs[2], 3), (std::vector<sKeyRun>{{0, 2}, {1, 3}, {0, 0}}));
  EXPECT_EQ(runs(ks.m_vDirLogs[7], 2), (std::vector<sKeyRun>{{1, 2}, {0, 3}}));
  EXPECT_EQ(runs(ks.m_vDirLogs[9], 2), (std::vector<sKeyRun>{{1, 5}, {0, 0}}));
  EXPECT_EQ(runs(ks.m_vDirLogs[0], 2), (std::vector<sKeyRun>{{0, 5}, {0, 0}}));
  EXPECT_EQ(runs(ks.m_vButtonLogs[0], 2), (std::vector<sKeyRun>{{0, 1}, {1, 4}}));
  EXPECT_EQ(runs(ks.m_vButtonLogs[2], 2), (std::vector<sKeyRun>{{1, 1}, {0, 4}}));
  for (const cRunLog& log : ks.m_vDirLogs) EXPECT_EQ(log.size(), 32u);

  // TrimRunLogs brings any length back to 32.
  ks.m_vDirLogs[1].resize(40, sKeyRun{1, 1});
  ks.m_vButtonLogs[3].resize(3);
  ks.TrimRunLogs();
  EXPECT_EQ(ks.m_vDirLogs[1].size(), 32u);
  EXPECT_EQ(ks.m_vButtonLogs[3].size(), 32u);
  EXPECT_EQ(ks.m_vButtonLogs[3][31], (sKeyRun{0, 0}));
}

TEST(KeyState, DirCodeFromBits) {
  const int expected[16] = {5, 4, 6, 4, 2, 1, 3, 1, 8, 7, 9, 7, 2, 1, 3, 1};
  for (int d = 0; d < 16; ++d) EXPECT_EQ(DirCodeFromBits(static_cast<uint16_t>(d)), expected[d]) << d;
}

TEST(KeyState, CopyLeavesRepeatSettingsAndJoystick) {
  cKeyState a;
  a.SetRepeat(18, 6);
  a.m_wDir = kDirLeft;
  a.m_wButtons = 3;
  a.m_nDirCode = 4;
  a.ApplyRepeat();
  a.ApplyRepeat();  // left held back: the word is 0 now
  a.LatchPress(31);
  a.PushHistory();
  a.UpdateRunLogs();
  a.m_bJoyPresent = 1;
  a.m_nJoyId = 7;

  cKeyState b;
  b.SetRepeat(30, 10);
  a.CopyTo(b);
  EXPECT_EQ(b.m_wDir, a.m_wDir);
  EXPECT_EQ(b.m_wButtons, a.m_wButtons);
  EXPECT_EQ(b.m_nDirCode, 4);
  EXPECT_EQ(b.m_wDirHistory, a.m_wDirHistory);
  EXPECT_EQ(b.m_nRepeatH, 1);
  EXPECT_EQ(b.m_nLatch, 1);
  EXPECT_EQ(b.GetHistory(1, 0), a.GetHistory(1, 0));
  EXPECT_EQ(b.m_vDirLogs[0][0], (sKeyRun{1, 1}));
  EXPECT_EQ(b.m_vButtonLogs[2][0], (sKeyRun{1, 1}));
  EXPECT_EQ(b.m_uRepeatDelay, 30u);
  EXPECT_EQ(b.m_bJoyPresent, 0);

  cKeyState c;
  c.CopyFrom(a);
  EXPECT_EQ(c.m_nLatch, 1);
  EXPECT_EQ(c.m_nJoyId, 0);

  c.ResetAll();
  EXPECT_EQ(c.m_wDir, 0);
  EXPECT_EQ(c.m_nDirCode, 5);
  EXPECT_EQ(c.m_wButtons, 0);
  EXPECT_EQ(c.m_nHistoryHead[0], 0);
  EXPECT_EQ(c.GetHistory(1, 0), 0);
  // The runs recorded before are gone: each log holds 32 runs of nothing.
  for (const cRunLog& log : c.m_vDirLogs) EXPECT_EQ(log, cRunLog(kRunLogLength));
  for (const cRunLog& log : c.m_vButtonLogs) EXPECT_EQ(log, cRunLog(kRunLogLength));
}
