// The input method as the dialogs ask for it: the composition in progress
// (SDL text-editing events) measured in CP932 bytes.
#pragma once

#include <string>

#include "platform/core/types.h"

namespace plat {

struct InputContext;
using HIMC = InputContext*;

inline constexpr DWORD GCS_COMPSTR = 0x0008;

// Every layer window has the one input context of the program; null otherwise.
HIMC ImmGetContext(HWND window);
BOOL ImmReleaseContext(HWND window, HIMC context);
// GCS_COMPSTR: the byte length of the composition (copied when the buffer is given).
int32_t ImmGetCompositionString(HIMC context, DWORD index, void* buffer, DWORD bufferBytes);

// The layer (and scripted input): the composition now (CP932), empty when none.
void SetCompositionText(const std::string& cp932);
std::string GetCompositionText();

}  // namespace plat
