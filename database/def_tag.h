// The tag of a definition is stored and copied only; files older than 153 hold
// no usable tag, so loading one clears it.
#pragma once

#include <cstdint>

#include "foundation/record_file.h"

inline void ClearTagOfOldFile(int fileVersion, int32_t& tag) {
  if (fileVersion < 153) tag = 0;
}
