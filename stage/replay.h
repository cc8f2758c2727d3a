// The key log of a play: the player's direction and button words as runs of
// equal words, the stage's random seed, whether the play reached the clear and
// the answers given to message choices. Played back through the same stage
// with the same seed, it reproduces the play.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/containers.h"
#include "foundation/record.h"

class cKeyState;

// Files of this version and older store no cleared flag; those of the second
// and older no choices.
inline constexpr int kReplayNoClearedVersion = 930;
inline constexpr int kReplayNoChoicesVersion = 973;

class cReplay : public cRecord {
 public:
  cVector<int16_t> m_vDirWords;
  cVector<int16_t> m_vButtonWords;
  cVector<int32_t> m_vDirRuns;
  cVector<int32_t> m_vButtonRuns;
  cVector<int32_t> m_vChoices;
  int32_t m_nSeed = 0;
  int32_t m_nCleared = 0;
  // Read positions (not stored).
  int32_t m_nDirIndex = 0, m_nButtonIndex = 0, m_nChoiceIndex = 0;
  int32_t m_nDirUsed = 0, m_nButtonUsed = 0;
  // How many playbacks have come to their end since the program started (not
  // stored; a count that only grows: kept by Clear, Rewind and assignment):
  // the end of the key log, or the death or the clear it ended with. Each
  // goes on with the next replay by the player's playback order (the same one
  // again where the order or the list leads back to it); a run that plays one
  // replay ends with it. Counted by the stage, read by the headless run on
  // its own lock: atomic.
  std::atomic<int32_t> m_nEndedPlaybacks{0};
  // Not stored: the path of the stage the log was recorded on (empty when
  // unknown), and whether the log was just loaded from a file (the next
  // set-up of a replay playback takes the stage from it).
  std::string m_strStagePath;
  int32_t m_bLoaded = 0;

  cReplay();
  cReplay(const cReplay& other) : cRecord(other) { *this = other; }
  // Copies the words, runs, choices, seed and cleared flag; the read
  // positions stay. The stage path goes with the log.
  cReplay& operator=(const cReplay& other);

  // Appends the key state's words as one frame.
  void RecordFrame(const cKeyState& keys);
  // Writes the next frame's words into the key state; 1 when the log is
  // exhausted (nothing written), else 0.
  int PlayFrame(cKeyState& keys);
  void PushChoice(int n);
  // The next recorded choice, 0 once all were read.
  int PopChoice();
  // Every vector emptied, seed and cleared 0, positions 0.
  void Clear();
  void Rewind();
  // The number of frames recorded.
  int64_t FrameCount() const;

  void Load(cDataFile& file) override;
  void Save(cDataFile& file) override;

 protected:
  void Declare(int version) override;
};

// The current play (F1) and the previous play (F2).
extern cReplay g_ReplayCurrent;
extern cReplay g_ReplayPrevious;
