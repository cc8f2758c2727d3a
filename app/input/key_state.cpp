/*
 * Filters and records the direction and button words that a reading leaves in the key state.
 * Repeat and latch rewrite those words in place, so a history push or run log update made after
 * them records the filtered input, and one made before them the raw input. Each filter or
 * recording step takes one call as one frame, so a second call in the same frame would distort its
 * counts.
 */
#include "app/input/key_state.h"

#include <climits>

namespace {

// Direction run logs 0..8 are on while the word equals their value; log 9 is on
// while any direction bit is set.
constexpr uint16_t kDirLogValues[9] = {0, 1, 2, 4, 8, 5, 9, 6, 10};

// Diagonals have logs of their own: a word of 5 (left and up) turns on logs 5 and 9, but not logs
// 1 and 3.
int32_t DirLogState(int log, uint16_t dir) {
  if (log < 9) return dir == kDirLogValues[log] ? 1 : 0;
  return (dir & 15) != 0 ? 1 : 0;
}

// Button run log 0 is on while no button is held; logs 1..8 while button 1..8 is.
int32_t ButtonLogState(int log, uint16_t buttons) {
  if (log == 0) return buttons == 0 ? 1 : 0;
  return (buttons & (1u << (log - 1))) != 0 ? 1 : 0;
}

void StepRunLog(cRunLog& runs, int32_t state) {
  if (runs.empty()) {
    runs.push_back({state, 1});
    return;
  }
  sKeyRun& newest = runs.front();
  if ((newest.m_nState == 0) != (state == 0)) {
    // Runs are kept newest first, and dropping the oldest for each one inserted holds the log at
    // its length.
    runs.insert(runs.begin(), sKeyRun{state, 1});
    runs.pop_back();
  } else if (newest.m_nLength < INT32_MAX) {
    ++newest.m_nLength;
  }
}

// Whether a direction unchanged for `counter` frames passes the repeat filter.
bool RepeatPasses(int32_t counter, uint32_t delay, uint32_t interval) {
  uint32_t c = static_cast<uint32_t>(counter);
  // The interval counts from the change, not from the end of the delay: with delay 18 and interval
  // 4 the first repeat comes at count 20. Interval 0 turns repeats off and must be tested before
  // the modulo.
  return c >= delay && interval != 0 && c % interval == 0;
}

void StepRepeatCounter(int32_t& counter) {
  if (counter < INT32_MAX) ++counter;
}

}  // namespace

int DirCodeFromBits(uint16_t dir) {
  int code = (dir & kDirLeft) ? 4 : (dir & kDirRight) ? 6 : 5;
  // A keypad row is three codes apart: right with up gives 6 - 3 = 3.
  if (dir & kDirUp) code -= 3;
  else if (dir & kDirDown) code += 3;
  return code;
}

cKeyState::cKeyState() {
  m_vDirLogs.assign(kDirRunLogs, cRunLog(kRunLogLength));
  m_vButtonLogs.assign(kButtonRunLogs, cRunLog(kRunLogLength));
}

void cKeyState::SetDefaultJoyButtons() {
  for (int b = 0; b < 8; ++b) m_wJoyButtonMask[b] = static_cast<uint16_t>(1u << b);
}

void cKeyState::SetRepeat(uint32_t delay, uint32_t interval) {
  m_uRepeatDelay = delay;
  m_uRepeatInterval = interval;
}

void cKeyState::ApplyRepeat() {
  uint16_t d = m_wDir;
  // The unfiltered word goes into the history before any bit is removed; otherwise a held
  // direction would look released and pass as a new press on the next frame.
  m_wDirHistory = static_cast<uint16_t>((m_wDirHistory << 4) | d);
  const uint16_t h = m_wDirHistory;
  if (((h >> 4) & 3) == (d & 3)) {
    StepRepeatCounter(m_nRepeatH);
    if (!RepeatPasses(m_nRepeatH, m_uRepeatDelay, m_uRepeatInterval)) d &= ~3u;
  } else {
    m_nRepeatH = 0;
  }
  if (((h >> 6) & 3) == ((d >> 2) & 3)) {
    StepRepeatCounter(m_nRepeatV);
    if (!RepeatPasses(m_nRepeatV, m_uRepeatDelay, m_uRepeatInterval)) d &= ~12u;
  } else {
    m_nRepeatV = 0;
  }
  m_wDir = d;
}

void cKeyState::LatchPress(uint16_t mask) {
  const uint16_t m = mask == 0 ? 0xFF : mask;
  // The loop clears held bits from the word, so the last test needs the word as it came in;
  // otherwise the latch would open while a button is still held.
  const uint16_t entry = m_wButtons;
  for (int b = 0; b < 8; ++b) {
    const uint16_t bit = static_cast<uint16_t>(1u << b);
    if (!(m & bit)) continue;
    if (m_nLatch == 1 && (m_wButtons & bit)) m_wButtons &= ~bit;
    if ((m_wButtons & bit) && m_nLatch == 0) {
      m_nLatch = 1;
      return;  // every pressed button stays reported this frame
    }
  }
  if (entry & m) m_wButtons &= ~m;
  else m_nLatch = 0;
}

void cKeyState::ClearDir() {
  m_wDir = 0;
  m_nDirCode = 5;
}

void cKeyState::ClearButtons() { m_wButtons = 0; }

void cKeyState::ClearHistory() {
  for (auto& ring : m_History)
    for (auto& entry : ring) entry = sKeyHistory{};
  m_nHistoryHead[0] = m_nHistoryHead[1] = 0;
}

void cKeyState::PushHistory() {
  const uint16_t values[2] = {m_wDir, m_wButtons};
  for (int c = 0; c < 2; ++c) {
    sKeyHistory& head = m_History[c][m_nHistoryHead[c]];
    if (head.m_wValue == values[c]) {
      if (head.m_nFrames < INT32_MAX) ++head.m_nFrames;
    } else {
      m_nHistoryHead[c] = (m_nHistoryHead[c] + 1) % kHistoryLength;
      m_History[c][m_nHistoryHead[c]] = sKeyHistory{values[c], 1};
    }
  }
}

uint16_t cKeyState::GetHistory(int channel, int n, uint16_t mask) const {
  const auto& ring = m_History[channel == 0 ? 0 : 1];
  int64_t k = static_cast<int64_t>(n) + 1;
  int e = m_nHistoryHead[channel == 0 ? 0 : 1];
  for (int i = 0; i < kHistoryLength; ++i) {
    // A run shorter than the remaining distance is stepped over. With a newest run of 3 frames, n
    // = 2 gives k = 3 and stays in it, while n = 3 gives k = 4 and lands one frame into the run
    // before. Entries of length 0 are passed in the same way.
    if (ring[e].m_nFrames < k) {
      k -= ring[e].m_nFrames;
      e = (e + kHistoryLength - 1) % kHistoryLength;
    }
  }
  return ring[e].m_wValue & mask;
}

void cKeyState::UpdateRunLogs() {
  for (int i = 0; i < m_vDirLogs.Count(); ++i) StepRunLog(m_vDirLogs[i], DirLogState(i, m_wDir));
  for (int i = 0; i < m_vButtonLogs.Count(); ++i)
    StepRunLog(m_vButtonLogs[i], ButtonLogState(i, m_wButtons));
}

void cKeyState::TrimRunLogs() {
  for (auto& log : m_vDirLogs) log.resize(kRunLogLength);
  for (auto& log : m_vButtonLogs) log.resize(kRunLogLength);
}

void cKeyState::ResetAll() {
  ClearHistory();
  // Runs of an earlier stage or attempt would complete a key sequence of this
  // one (a key held and let go before is no tap made now).
  for (auto& log : m_vDirLogs) log.assign(kRunLogLength, sKeyRun{});
  for (auto& log : m_vButtonLogs) log.assign(kRunLogLength, sKeyRun{});
  ClearDir();
  ClearButtons();
}

void cKeyState::CopyTo(cKeyState& target) const {
  target.m_wDir = m_wDir;
  target.m_wButtons = m_wButtons;
  target.m_nDirCode = m_nDirCode;
  for (int c = 0; c < 2; ++c) {
    for (int i = 0; i < kHistoryLength; ++i) target.m_History[c][i] = m_History[c][i];
    target.m_nHistoryHead[c] = m_nHistoryHead[c];
  }
  // The repeat counters and the latch go along with the words, so a direction or button held at
  // the copy is not taken for a new press in the target.
  target.m_wDirHistory = m_wDirHistory;
  target.m_vDirLogs = m_vDirLogs;
  target.m_vButtonLogs = m_vButtonLogs;
  target.m_nRepeatH = m_nRepeatH;
  target.m_nRepeatV = m_nRepeatV;
  target.m_nLatch = m_nLatch;
}

void cKeyState::CopyFrom(const cKeyState& source) { source.CopyTo(*this); }
