/*
 * Sets the virtual clock to known moments and checks the date, weekday, time and tick count read
 * back. The clock setting outlasts a single test, so each test calls UseRealClock before it ends.
 * The checks are EXPECT rather than ASSERT, so a mismatch does not skip that call.
 */
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
  DosDate date;
  WORD weekday;  // 0 = Sunday
};

TEST(VirtualClock, ShowsTheDateWithItsWeekday) {
  // 1900 and 2100 are not leap years but 2000 is. 1969-12-31 lies one day before Thursday
  // 1970-01-01, so it must give 3, not a negative weekday.
  const DateCase cases[] = {
      {{1992, 1, 5}, 0},  {{1992, 1, 31}, 5}, {{1992, 2, 29}, 6}, {{1993, 12, 24}, 5},
      {{1999, 12, 31}, 5}, {{2000, 1, 1}, 6},  {{2000, 2, 29}, 2}, {{1970, 1, 1}, 4},
      {{1900, 3, 1}, 4},  {{1969, 12, 31}, 3}, {{2100, 3, 1}, 1},
  };
  for (const DateCase& c : cases) {
    SetVirtualClock(c.date, DosTime{8, 30, 15, 50});
    const DosDate got = DosGetDate();
    EXPECT_EQ(got.year, c.date.year);
    EXPECT_EQ(got.month, c.date.month);
    EXPECT_EQ(got.day, c.date.day);
    // The cases set no weekday in the date itself, so the clock has to work it out.
    EXPECT_EQ(got.weekday, c.weekday) << c.date.year << "-" << c.date.month << "-" << c.date.day;
    const DosTime time = DosGetTime();
    EXPECT_EQ(time.hour, 8);
    EXPECT_EQ(time.minute, 30);
    EXPECT_EQ(time.second, 15);
    EXPECT_EQ(time.hundredths, 50);
  }
  UseRealClock();
}

struct RolloverCase {
  DosDate from;
  DosTime at;
  DWORD advanceMs;
  DosDate to;  // with its weekday
  DosTime then;
};

TEST(VirtualClock, RollsOverMidnightMonthAndYearWhenAdvanced) {
  // In the second case 90000 ms is 60 s up to midnight and 30 s past it, hence 00:00:30 on 1
  // January.
  const RolloverCase cases[] = {
      {{1992, 1, 4}, {23, 59, 59, 0}, 1000, {1992, 1, 5, 0}, {0, 0, 0, 0}},
      {{1993, 12, 31}, {23, 59, 0, 0}, 90000, {1994, 1, 1, 6}, {0, 0, 30, 0}},
      {{1996, 2, 28}, {12, 0, 0, 0}, 86400000, {1996, 2, 29, 4}, {12, 0, 0, 0}},
      {{1999, 12, 31}, {23, 0, 0, 0}, 7200000, {2000, 1, 1, 6}, {1, 0, 0, 0}},
      {{1992, 1, 5}, {0, 0, 0, 0}, 7 * 86400000u, {1992, 1, 12, 0}, {0, 0, 0, 0}},
  };
  for (const RolloverCase& c : cases) {
    SetVirtualClock(c.from, c.at);
    const DWORD ticks = GetTickCount();
    AdvanceVirtualClock(c.advanceMs);
    const DosDate got = DosGetDate();
    const DosTime time = DosGetTime();
    EXPECT_EQ(got.year, c.to.year);
    EXPECT_EQ(got.month, c.to.month);
    EXPECT_EQ(got.day, c.to.day);
    EXPECT_EQ(got.weekday, c.to.weekday);
    EXPECT_EQ(time.hour, c.then.hour);
    EXPECT_EQ(time.minute, c.then.minute);
    EXPECT_EQ(time.second, c.then.second);
    // Only the difference is compared, because the starting count is not fixed; unsigned
    // subtraction holds even if the counter wraps.
    EXPECT_EQ(GetTickCount() - ticks, c.advanceMs);
  }
  UseRealClock();
}

TEST(VirtualClock, StandsStillUntilAdvancedAndGivesWayToTheRealClock) {
  SetVirtualClock(DosDate{1980, 1, 1}, DosTime{0, 0, 0, 0});
  EXPECT_TRUE(IsVirtualClock());
  const DWORD ticks = GetTickCount();
  EXPECT_EQ(GetTickCount(), ticks);
  EXPECT_EQ(DosGetDate().year, 1980);
  UseRealClock();
  EXPECT_FALSE(IsVirtualClock());
  const DosDate real = DosGetDate();
  // The real date is unknown, so only ranges are checked; a machine clock set before 2020 fails
  // here.
  EXPECT_GE(real.year, 2020);
  EXPECT_GE(real.month, 1);
  EXPECT_LE(real.month, 12);
  EXPECT_LE(real.weekday, 6);
}

}  // namespace
