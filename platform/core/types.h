// The integer types of the platform interface, with the widths the game code expects.
#pragma once

#include <cstdint>

#include "platform/core/handles.h"

namespace plat {

using UINT = unsigned int;
using DWORD = uint32_t;
using BOOL = int;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;

}  // namespace plat
