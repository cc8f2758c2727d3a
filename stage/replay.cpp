/*
 * Stores key input as runs of equal words and plays it back. RecordFrame extends the direction and
 * button lists separately; PlayFrame walks each with its own index and used count, which Rewind
 * zeroes. Save and Load handle the vectors in one shared order, and the version decides whether
 * choices are among them.
 */
#include "stage/replay.h"

#include "app/input/key_state.h"

cReplay g_ReplayCurrent;
cReplay g_ReplayPrevious;

cReplay::cReplay() { Reset(); }

void cReplay::Declare(int version) {
  AddMember32(&m_nSeed);
  if (version > kReplayNoClearedVersion) AddMember32(&m_nCleared);
}

cReplay& cReplay::operator=(const cReplay& other) {
  if (this == &other) return *this;
  cRecord::operator=(other);
  m_vDirWords = other.m_vDirWords;
  m_vButtonWords = other.m_vButtonWords;
  m_vDirRuns = other.m_vDirRuns;
  m_vButtonRuns = other.m_vButtonRuns;
  m_vChoices = other.m_vChoices;
  m_nSeed = other.m_nSeed;
  m_nCleared = other.m_nCleared;
  m_strStagePath = other.m_strStagePath;
  return *this;
}

namespace {

void AppendRun(cVector<int16_t>& words, cVector<int32_t>& runs, uint16_t word) {
  // Converted first so that like is compared with like: 0x8000 is stored as -32768 and would not
  // equal the unsigned word.
  const int16_t w = static_cast<int16_t>(word);
  if (!words.empty() && !runs.empty() && words.back() == w) {
    ++runs.back();
    return;
  }
  words.push_back(w);
  // Frames 0, 0, 1 end up as words {0, 1} with runs {2, 1}.
  runs.push_back(1);
}

// The word of the current run; moves to the next run once this one is used up.
uint16_t NextOfRun(const cVector<int16_t>& words, const cVector<int32_t>& runs, int32_t& index, int32_t& used) {
  const uint16_t word = static_cast<uint16_t>(words.At(index));
  // Counted before the test, so a run of 1 is used up by one call. After the last run the index
  // equals the list's size, which is the end PlayFrame looks for.
  if (++used >= runs.At(index)) {
    used = 0;
    ++index;
  }
  return word;
}

template <typename T>
void SaveVector(cDataFile& file, const cVector<T>& v) {
  file.WriteInt32(static_cast<int32_t>(v.size()));
  for (const T& x : v) file.Write(&x, sizeof x);
}

// A count above 0 sets the length and reads the elements; 0 or less leaves
// the vector as it was. A count the rest of the file cannot hold fails it.
template <typename T>
void LoadVector(cDataFile& file, cVector<T>& v) {
  const int32_t count = file.ReadInt32();
  if (count <= 0 || file.Failed()) return;
  if (file.BytesLeft() / static_cast<int64_t>(sizeof(T)) < count) {
    file.Fail();
    return;
  }
  // Resized only after the length check, so a damaged count cannot ask for a huge allocation. Ten
  // 4-byte elements with 39 bytes left: 39 / 4 = 9, below 10, fails.
  v.resize(count);
  for (T& x : v) file.Read(&x, sizeof x);
}

}  // namespace

void cReplay::RecordFrame(const cKeyState& keys) {
  AppendRun(m_vDirWords, m_vDirRuns, keys.m_wDir);
  AppendRun(m_vButtonWords, m_vButtonRuns, keys.m_wButtons);
}

int cReplay::PlayFrame(cKeyState& keys) {
  // Both lists are checked before either is read, so they advance together or not at all.
  if (m_nDirIndex >= static_cast<int>(m_vDirWords.size()) ||
      m_nButtonIndex >= static_cast<int>(m_vButtonWords.size()))
    return 1;
  keys.m_wDir = NextOfRun(m_vDirWords, m_vDirRuns, m_nDirIndex, m_nDirUsed);
  keys.m_wButtons = NextOfRun(m_vButtonWords, m_vButtonRuns, m_nButtonIndex, m_nButtonUsed);
  return 0;
}

void cReplay::PushChoice(int n) { m_vChoices.push_back(n); }

int cReplay::PopChoice() {
  if (m_nChoiceIndex >= static_cast<int>(m_vChoices.size())) return 0;
  return m_vChoices.At(m_nChoiceIndex++);
}

void cReplay::Clear() {
  m_vDirWords.clear();
  m_vButtonWords.clear();
  m_vDirRuns.clear();
  m_vButtonRuns.clear();
  m_vChoices.clear();
  Reset();
  m_strStagePath.clear();
  Rewind();
}

void cReplay::Rewind() { m_nDirIndex = m_nButtonIndex = m_nChoiceIndex = m_nDirUsed = m_nButtonUsed = 0; }

int64_t cReplay::FrameCount() const {
  int64_t n = 0;
  // The direction runs are enough, as RecordFrame adds each frame to both lists.
  for (int32_t r : m_vDirRuns) n += r;
  return n;
}

void cReplay::Save(cDataFile& file) {
  cRecord::Save(file);
  SaveVector(file, m_vDirWords);
  SaveVector(file, m_vButtonWords);
  if (nDataVersion > kReplayNoChoicesVersion) SaveVector(file, m_vChoices);  // as Load reads it
  SaveVector(file, m_vDirRuns);
  SaveVector(file, m_vButtonRuns);
}

void cReplay::Load(cDataFile& file) {
  cRecord::Load(file);
  // A stored count of 0 leaves a vector as it was, so the log should be cleared before loading or
  // old entries remain.
  LoadVector(file, m_vDirWords);
  LoadVector(file, m_vButtonWords);
  if (file.Version() > kReplayNoChoicesVersion) LoadVector(file, m_vChoices);
  LoadVector(file, m_vDirRuns);
  LoadVector(file, m_vButtonRuns);
}
