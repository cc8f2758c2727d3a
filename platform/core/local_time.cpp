#include "platform/core/local_time.h"

#include <sys/time.h>
#include <time.h>

namespace plat {

void GetLocalTime(SYSTEMTIME& out) {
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
