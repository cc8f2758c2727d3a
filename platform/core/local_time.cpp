/*
 * Turns clock readings into the local date and time of SYSTEMTIME. Both conversions pass through
 * localtime_r and FromTm, and add the milliseconds afterwards because struct tm has none. A fixed
 * time replaces the system clock in GetLocalTime only; FileTimeToLocalTime ignores it.
 */
#include "platform/core/local_time.h"

#include <sys/time.h>
#include <time.h>

#include <atomic>

namespace plat {
namespace {
std::atomic<bool> g_fixed{false};
SYSTEMTIME g_fixedTime;

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr uint64_t kSeconds1601To1970 = 11644473600ull;

void FromTm(const struct tm& local, SYSTEMTIME& out) {
  out.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  out.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  out.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  out.wDay = static_cast<uint16_t>(local.tm_mday);
  out.wHour = static_cast<uint16_t>(local.tm_hour);
  out.wMinute = static_cast<uint16_t>(local.tm_min);
  out.wSecond = static_cast<uint16_t>(local.tm_sec);
}
}  // namespace

bool FileTimeToLocalTime(uint64_t fileTime, SYSTEMTIME& out) {
  const uint64_t seconds1601 = fileTime / kTicksPerSecond;
  // Times before 1970 are refused, as the unsigned subtraction below would wrap.
  if (seconds1601 < kSeconds1601To1970) return false;
  const time_t seconds = static_cast<time_t>(seconds1601 - kSeconds1601To1970);
  struct tm local {};
  if (!localtime_r(&seconds, &local)) return false;
  FromTm(local, out);
  // The remainder below a second is in 100 ns steps: 1234567 of them give 123 ms.
  out.wMilliseconds = static_cast<uint16_t>(fileTime % kTicksPerSecond / 10000);
  return true;
}

void SetFixedLocalTime(const SYSTEMTIME* fixed) {
  // The flag goes up only after the copy, so whoever finds it newly set reads a complete time.
  g_fixed = false;
  if (fixed) {
    g_fixedTime = *fixed;
    g_fixed = true;
  }
}

void GetLocalTime(SYSTEMTIME& out) {
  if (g_fixed) {
    out = g_fixedTime;
    return;
  }
  struct timeval now {};
  gettimeofday(&now, nullptr);
  time_t seconds = now.tv_sec;
  struct tm local {};
  localtime_r(&seconds, &local);
  FromTm(local, out);
  out.wMilliseconds = static_cast<uint16_t>(now.tv_usec / 1000);
}

}  // namespace plat
