/*
 * Checks the calendar helpers and the shiftable test clock against instants built with mktime in a
 * chosen zone. Each test sets its zone first, because At and the local-day functions read the
 * process-wide TZ setting.
 */
#include "quillet/notify/local_day.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The local zone of these cases: Berlin, which moves its clocks at 02:00
// and 03:00, and one with a day that starts at 01:00 (Santiago).
class LocalDay : public testing::Test {
 protected:
  void Zone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }
  void TearDown() override {
    // TZ outlives the test, so it is removed and read again; otherwise a later test would run in
    // this zone.
    unsetenv("TZ");
    tzset();
  }
};

std::time_t At(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime decide whether summer time applies; a fixed 0 would put summer instants one
  // hour off.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

TEST_F(LocalDay, NextMidnight) {
  Zone("Europe/Berlin");
  struct Case {
    std::time_t from;
    std::time_t midnight;
  };
  const Case cases[] = {
      {At(2026, 3, 14, 9, 0, 0), At(2026, 3, 15, 0, 0, 0)},
      {At(2026, 3, 14, 23, 59, 59), At(2026, 3, 15, 0, 0, 0)},
      {At(2026, 3, 15, 0, 0, 0), At(2026, 3, 16, 0, 0, 0)},
      {At(2026, 12, 31, 12, 0, 0), At(2027, 1, 1, 0, 0, 0)},
      {At(2028, 2, 28, 12, 0, 0), At(2028, 2, 29, 0, 0, 0)},
      // The days of the clock changes are 23 and 25 hours long.
      {At(2026, 3, 29, 1, 0, 0), At(2026, 3, 30, 0, 0, 0)},
      {At(2026, 10, 25, 1, 0, 0), At(2026, 10, 26, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextLocalMidnight(c.from), c.midnight) << c.from;
    // One second before the result must still be the old day, which proves the result is the first
    // second of the new one.
    const CommandDate before = LocalDayAt(c.midnight - 1), after = LocalDayAt(c.midnight);
    EXPECT_EQ(NextDay(before), after) << c.from;
  }
  // Clocks go from 02:00 to 03:00 that night, so midnight to midnight is 82800 seconds, not 86400.
  EXPECT_EQ(NextLocalMidnight(At(2026, 3, 29, 1, 0, 0)) - At(2026, 3, 29, 0, 0, 0), 23 * 3600);
}

TEST_F(LocalDay, DayWithoutMidnight) {
  // Santiago moved its clocks from 24:00 to 01:00 on 9 September 2018.
  Zone("America/Santiago");
  const std::time_t midnight = NextLocalMidnight(At(2018, 9, 8, 12, 0, 0));
  EXPECT_EQ(LocalDayAt(midnight), (CommandDate{2018, 9, 9}));
  EXPECT_EQ(LocalDayAt(midnight - 1), (CommandDate{2018, 9, 8}));
}

TEST_F(LocalDay, TestClock) {
  Zone("UTC");
  std::string error;
  // A null setting means no shift: the program runs on the real clock.
  const std::optional<ProgramClock> real = ClockFromTestSetting(nullptr, error);
  ASSERT_TRUE(real);
  EXPECT_EQ(real->offsetSeconds, 0);
  const std::optional<ProgramClock> shifted = ClockFromTestSetting("2026-03-14T23:59:58", error);
  ASSERT_TRUE(shifted);
  const std::time_t now = ClockNow(*shifted);
  // The clock keeps running between setting and reading, hence the two seconds of tolerance.
  EXPECT_LE(std::abs(now - At(2026, 3, 14, 23, 59, 58)), 2);
  EXPECT_EQ(RealInstantOf(*shifted, now) + shifted->offsetSeconds, now);
  for (const char* bad : {"2026-03-14", "2026-03-14T23:59:58Z", "tomorrow", "2026-03-14 23:59:58"}) {
    EXPECT_FALSE(ClockFromTestSetting(bad, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
