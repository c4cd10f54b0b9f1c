#include "quillet/notify/local_day.h"

#include <time.h>

#include <cstdio>

namespace {

// The real clock that the midnight timer runs on. time() may read a coarse
// copy of it that lags by a tick, which would still show the old day when
// the timer has fired.
std::time_t RealNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

}  // namespace

std::optional<ProgramClock> ClockFromTestSetting(const char* setting, std::string& error) {
  if (!setting || !*setting) return ProgramClock{};
  std::tm shown{};
  char rest = 0;
  if (std::sscanf(setting, "%4d-%2d-%2dT%2d:%2d:%2d%c", &shown.tm_year, &shown.tm_mon, &shown.tm_mday,
                  &shown.tm_hour, &shown.tm_min, &shown.tm_sec, &rest) != 6) {
    error = std::string("QUILLET_NOTIFY_TEST_CLOCK is not YYYY-MM-DDTHH:MM:SS: ") + setting;
    return std::nullopt;
  }
  shown.tm_year -= 1900;
  shown.tm_mon -= 1;
  shown.tm_isdst = -1;
  const std::time_t instant = std::mktime(&shown);
  if (instant == static_cast<std::time_t>(-1)) {
    error = std::string("QUILLET_NOTIFY_TEST_CLOCK is not a local time: ") + setting;
    return std::nullopt;
  }
  return ProgramClock{instant - RealNow()};
}

std::time_t ClockNow(const ProgramClock& clock) { return RealNow() + clock.offsetSeconds; }

std::time_t RealInstantOf(const ProgramClock& clock, std::time_t shown) { return shown - clock.offsetSeconds; }

CommandDate LocalDayAt(std::time_t instant) {
  std::tm local{};
  localtime_r(&instant, &local);
  return CommandDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::time_t NextLocalMidnight(std::time_t instant) {
  std::tm local{};
  localtime_r(&instant, &local);
  local.tm_mday += 1;
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  // Whether summer time holds at that midnight is mktime's to find out.
  local.tm_isdst = -1;
  const std::time_t midnight = std::mktime(&local);
  // A day always moves the clock on; a zone without that midnight gives
  // its first instant after it.
  return midnight > instant ? midnight : instant + 1;
}
