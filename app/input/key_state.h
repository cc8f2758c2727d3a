// The input state of one player: a direction word and a button word read once
// per frame, filtered by key repeat and a press latch for menus, and recorded
// as history and run logs for the stage's input tests and for replays.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

// Direction word bits.
inline constexpr uint16_t kDirLeft = 1;
inline constexpr uint16_t kDirRight = 2;
inline constexpr uint16_t kDirUp = 4;
inline constexpr uint16_t kDirDown = 8;

// Flags of cKeyState::Read.
inline constexpr int kReadJoystick = 1;
inline constexpr int kReadKeyboard = 2;

inline constexpr int kHistoryLength = 32;
inline constexpr int kRunLogLength = 32;
inline constexpr int kDirRunLogs = 10;
inline constexpr int kButtonRunLogs = 9;

// One entry of a history ring: a word and how many frames it was held.
struct sKeyHistory {
  uint16_t m_wValue = 0;
  int32_t m_nFrames = 0;
};

// One run of a run log: on or off, and its length in frames.
struct sKeyRun {
  int32_t m_nState = 0;
  int32_t m_nLength = 0;
  bool operator==(const sKeyRun&) const = default;
};
using cRunLog = cVector<sKeyRun>;

// The direction code (1..9 as on a keypad seen from above, 5 for none) of a
// direction word. Left wins over right, up over down.
int DirCodeFromBits(uint16_t dir);

class cKeyState {
 public:
  cKeyState();

  // One reading of the joystick (flags bit 1) and the keyboard (bit 2).
  // The player index and the rate are not used. Returns 1.
  int Read(int player, int flags, int rate);

  void SetDefaultJoyButtons();
  void SetRepeat(uint32_t delay, uint32_t interval);
  // Key repeat on the direction word, each axis separately: a direction passes
  // on the frame it changes, again after the delay, then every interval.
  void ApplyRepeat();
  // A button of the mask (0: all eight) is reported only on the frame it is
  // pressed; while any masked button stays held, none is reported.
  void LatchPress(uint16_t mask);
  void ClearDir();
  void ClearButtons();

  void ClearHistory();
  void PushHistory();
  // The value channel 0 (direction) or 1 (buttons) held n frames ago
  // (0 = this frame), within the reach of the ring, masked.
  uint16_t GetHistory(int channel, int n, uint16_t mask = 0xFFFF) const;

  void UpdateRunLogs();
  void TrimRunLogs();
  // Clears the histories and the run logs (each 32 runs of nothing), clears
  // both words: a clean start for recording.
  void ResetAll();

  // Copy the input state (words, code, histories, run logs, repeat counters,
  // latch); neither copies the repeat settings or the joystick.
  void CopyTo(cKeyState& target) const;
  void CopyFrom(const cKeyState& source);

  uint16_t m_wDir = 0;
  uint16_t m_wButtons = 0;
  uint16_t m_wDirHistory = 0;  // the direction words of the last four frames, newest low
  sKeyHistory m_History[2][kHistoryLength] = {};
  int32_t m_nHistoryHead[2] = {};
  cVector<cRunLog> m_vDirLogs;
  cVector<cRunLog> m_vButtonLogs;
  int32_t m_nDirCode = 5;
  int32_t m_nRepeatH = 0;
  int32_t m_nRepeatV = 0;
  uint32_t m_uRepeatDelay = 0;
  uint32_t m_uRepeatInterval = 0;
  int32_t m_nLatch = 0;
  uint16_t m_wJoyButtonMask[8] = {};
  int32_t m_bJoyPresent = 0;
  int32_t m_nJoyId = 0;
  int32_t m_bJoyHasHat = 0;
  uint32_t m_uJoyLeft = 0;
  uint32_t m_uJoyRight = 0;
  uint32_t m_uJoyUp = 0;
  uint32_t m_uJoyDown = 0;
};
