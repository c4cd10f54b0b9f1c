/*
 * Gives the date, the time of day and a millisecond tick, from either the system's clocks or a
 * virtual clock. Both sources are reduced to one count of local milliseconds since 1970, which the
 * date and time calls split up again with the calendar functions here. The virtual clock is shared
 * by the whole process, and its mutex guards each access to it.
 */
#include "platform/kernel/clock.h"

#include <ctime>
#include <mutex>

namespace {

// The virtual clock counts milliseconds since 1970-01-01 00:00 of local
// wall-clock time; time zones play no part in it.
struct VirtualClock {
  bool active = false;
  std::int64_t wallMs = 0;
  std::int64_t tickMs = 0;
};

struct ClockState {
  std::mutex mutex;
  VirtualClock virtualClock;
};

ClockState& State() {
  static ClockState state;
  return state;
}

// Counts years from March, so that the leap day falls at the end of a year, and groups them into
// eras of 400 years, which have 146097 days each. For 1970-01-01 the year becomes 1969, era 4,
// year 369 of the era, day 306 of the year; that makes 719468 days, and subtracting the same
// number gives 0.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  year -= month <= 2;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, unsigned& month, unsigned& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // Month 0 is March here, so 10 and 11 are January and February, which belong to the next
  // calendar year; the line below adds that year back.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// Local wall-clock milliseconds since 1970 of the real clock.
std::int64_t RealWallMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const std::int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  return ((days * 24 + local.tm_hour) * 60 + local.tm_min) * 60000LL + local.tm_sec * 1000LL +
         now.tv_nsec / 1000000;
}

std::int64_t CurrentWallMs() {
  std::lock_guard lock(State().mutex);
  return State().virtualClock.active ? State().virtualClock.wallMs : RealWallMs();
}

// Rounds down where plain division rounds towards zero. One millisecond before 1970 must fall on
// day -1, not on day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

DosDate DosGetDate() {
  const std::int64_t days = FloorDiv(CurrentWallMs(), 86400000LL);
  int year = 0;
  unsigned month = 0, day = 0;
  CivilFromDays(days, year, month, day);
  // 1970-01-01 was a Thursday.
  const std::int64_t weekday = ((days % 7) + 7 + 4) % 7;
  return DosDate{static_cast<WORD>(year), static_cast<WORD>(month), static_cast<WORD>(day),
                 static_cast<WORD>(weekday)};
}

DosTime DosGetTime() {
  // One reading: two could straddle midnight and give a time of day that
  // belongs to neither moment.
  const std::int64_t wallMs = CurrentWallMs();
  // The floor keeps this within 0 to 86399999 even before 1970. A value of 45296789 reads as
  // 12:34:56 and 78 hundredths.
  const std::int64_t msOfDay = wallMs - FloorDiv(wallMs, 86400000LL) * 86400000LL;
  return DosTime{static_cast<BYTE>(msOfDay / 3600000), static_cast<BYTE>(msOfDay / 60000 % 60),
                 static_cast<BYTE>(msOfDay / 1000 % 60), static_cast<BYTE>(msOfDay / 10 % 100)};
}

DWORD GetTickCount() {
  {
    std::lock_guard lock(State().mutex);
    if (State().virtualClock.active) return static_cast<DWORD>(State().virtualClock.tickMs);
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The monotonic clock does not jump when the system time is set. The count is cut to 32 bits and
  // wraps after about 49.7 days, so callers should compare ticks by unsigned difference.
  return static_cast<DWORD>(now.tv_sec * 1000LL + now.tv_nsec / 1000000);
}

void SetVirtualClock(const DosDate& date, const DosTime& time) {
  const std::int64_t days = DaysFromCivil(date.year, date.month, date.day);
  std::lock_guard lock(State().mutex);
  State().virtualClock.active = true;
  // The tick count is left as it was, so setting a new date does not make the ticks jump.
  State().virtualClock.wallMs = ((days * 24 + time.hour) * 60 + time.minute) * 60000LL + time.second * 1000LL +
                        time.hundredths * 10LL;
}

void AdvanceVirtualClock(DWORD milliseconds) {
  std::lock_guard lock(State().mutex);
  State().virtualClock.wallMs += milliseconds;
  State().virtualClock.tickMs += milliseconds;
}

bool IsVirtualClock() {
  std::lock_guard lock(State().mutex);
  return State().virtualClock.active;
}

void UseRealClock() {
  std::lock_guard lock(State().mutex);
  // Only the switch is cleared; the virtual tick count is kept and goes on from there if the
  // virtual clock is set again.
  State().virtualClock.active = false;
}
