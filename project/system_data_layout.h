// The stored order of the system data's plain members, with the versions that
// hold each one and the value a file older than that version leaves.
#pragma once

#include <cstdint>

#include "project/system_data.h"

// What loading a file older than the member's first version does to it.
inline constexpr int32_t kOlderKeeps = INT32_MIN;    // the member keeps its value
inline constexpr int32_t kOlderSpecial = INT32_MIN + 1;  // a rule of its own (Migrate)

struct SysDataRow {
  int32_t cSystemData::*m_pInt;  // an int32 member, or
  uint8_t cSystemData::*m_pByte;  // a byte member
  int m_nFrom;                    // first version that stores it (0: every version)
  int m_nUntil;                   // last version that stores it (0: no last)
  int32_t m_nOlder;               // value below m_nFrom, kOlderKeeps or kOlderSpecial
};

inline constexpr int kSysDataRows = 97;
extern const SysDataRow kSysDataLayout[kSysDataRows];
