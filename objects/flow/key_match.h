// The cursor of the key-sequence matcher: per run log, the run it stands in
// and the frames of that run lying before it.
#pragma once

#include "database/flow.h"

inline constexpr int kKeySlots = KEY_STEP_KEYS;

struct cKeyCursor {
  int m_nPos[kKeySlots] = {};
  int m_nFrames[kKeySlots] = {};
  // The cursor ran past the oldest run the log holds; nothing matches there.
  bool m_bLost[kKeySlots] = {};
};

class cKeyState;
// The cursor at the newest frame of every log.
cKeyCursor KeyCursorAtNow(const cKeyState& keys);
