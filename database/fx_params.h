// The parameter vocabulary of the character-effect kinds 0..16 and the
// screen-effect kinds 0..13: five descriptors per kind (parameter 1 is always
// the running time), and a one-line hint per character-effect kind about its
// drawing speed.
#pragma once

#include "database/fx_param.h"

inline constexpr int kCharaFxKinds = 17;
inline constexpr int kScrFxKinds = 14;
inline constexpr int kFxParamsPerKind = 5;

extern const cFxParam g_CharaFxParams[kCharaFxKinds][kFxParamsPerKind];
extern const cFxParam g_ScrFxParams[kScrFxKinds][kFxParamsPerKind];
extern const char* const g_CharaFxHints[kCharaFxKinds];

// The descriptor of parameter `param` (0-based) of a kind; null outside the
// tables.
const cFxParam* CharaFxParam(int kind, int param);
const cFxParam* ScrFxParam(int kind, int param);
// A parameter raised to its minimum (and lowered to its maximum) when the kind
// has it; unchanged otherwise.
int ClampCharaFxParam(int kind, int param, int value);
