// The local date and time in the layout the program stores it (eight 16-bit
// values, 16 bytes: year, month, day of week, day, hour, minute, second,
// milliseconds).
#pragma once

#include <cstdint>

namespace plat {

struct SYSTEMTIME {
  uint16_t wYear = 0;
  uint16_t wMonth = 0;
  uint16_t wDayOfWeek = 0;  // 0 Sunday
  uint16_t wDay = 0;
  uint16_t wHour = 0;
  uint16_t wMinute = 0;
  uint16_t wSecond = 0;
  uint16_t wMilliseconds = 0;
};
static_assert(sizeof(SYSTEMTIME) == 16);

// The current local date and time.
void GetLocalTime(SYSTEMTIME& out);
// Tests: GetLocalTime answers this time from now on (null: the real clock again).
void SetFixedLocalTime(const SYSTEMTIME* fixed);
// A file time (100-nanosecond steps since 1601-01-01 UTC) as local date and
// time; false when it cannot be converted.
bool FileTimeToLocalTime(uint64_t fileTime, SYSTEMTIME& out);

}  // namespace plat
