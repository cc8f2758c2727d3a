#include "platform/core/local_time.h"

#include <sys/time.h>
#include <time.h>

#include <atomic>

namespace plat {
namespace {
std::atomic<bool> g_fixed{false};
SYSTEMTIME g_fixedTime;
}  // namespace

void SetFixedLocalTime(const SYSTEMTIME* fixed) {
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
  out.wYear = static_cast<uint16_t>(local.tm_year + 1900);
  out.wMonth = static_cast<uint16_t>(local.tm_mon + 1);
  out.wDayOfWeek = static_cast<uint16_t>(local.tm_wday);
  out.wDay = static_cast<uint16_t>(local.tm_mday);
  out.wHour = static_cast<uint16_t>(local.tm_hour);
  out.wMinute = static_cast<uint16_t>(local.tm_min);
  out.wSecond = static_cast<uint16_t>(local.tm_sec);
  out.wMilliseconds = static_cast<uint16_t>(now.tv_usec / 1000);
}

}  // namespace plat
