// The request that the stage's pause-thread wait loop runs on, and the choice
// records of a message's choices that the request's default rules come from.
#pragma once

#include <cstdint>

#include "foundation/containers.h"

// One choice of a message ("#R" in the text): where its cursor goes and how it
// becomes the default choice.
struct cChoiceRec {
  int32_t m_nX = 0;      // pixels from the text's left
  int32_t m_nLineY = 0;  // pixels from the text's top (16 per line)
  int32_t m_nValue = 0;  // the value (-999999..999999)
  // The default rule: 0 none, 1 this choice, 2 common variable, 3 stage
  // variable, 4 the executing character's variable, 5 flow variable 1 or 2
  // equal to the value.
  int32_t m_nRule = 0;
  int32_t m_nIndex = 0;  // the variable's number
};

// Kinds of waits.
enum eWaitKind : int32_t {
  WAIT_GAME = 0,
  WAIT_MESSAGE = 1,
  WAIT_EFFECT = 2,
  WAIT_PICTURE = 3,
  WAIT_BONUS = 4,
};

struct cWaitRequest {
  int32_t m_nKind = 0;
  // Frames at the start in which the wait cannot end.
  int32_t m_nLeadIn = 0;
  // 1: the wait ends with the decide key; 0: after m_nFrames frames.
  int32_t m_bKey = 0;
  int32_t m_nFrames = 0;
  int32_t m_nSpare = 0;
  cVector<cChoiceRec> m_vChoices;
  int32_t m_nChoiceCount = 0;
  // The choice under the cursor; read once the wait has ended.
  int32_t m_nChosen = 0;
};
