/*
 * Checks how NormaliseDate brings a selected date back into the calendar, together with the leap
 * year rule and the month lengths. Each case puts a date into a fresh CalendarState, repairs it
 * and compares the date and its key, or asks for a month's length directly.
 */
#include <gtest/gtest.h>

#include "quillet/calendar/calendar_state.h"
#include "quillet/calendar/tests/calendar_test_support.h"

namespace {

struct NormaliseCase {
  CalendarDate before;
  CalendarDate after;
  const char* key;
};

TEST(NormaliseDate, RepairsADateOneStepOutOfRange) {
  // The repair moves the date but not the weekday, which must already belong to the new day: 32
  // December 1999 with 6 becomes 1 January 2000, still 6. The key holds two digits of the year, so
  // 1900 and 2000 both give "00".
  const NormaliseCase cases[] = {
      {{1999, 12, 32, 6}, {2000, 1, 1, 6}, "00/01/01"},
      {{1996, 3, 0, 4}, {1996, 2, 29, 4}, "96/02/29"},
      {{2000, 3, 0, 2}, {2000, 2, 29, 2}, "00/02/29"},
      {{1900, 3, 0, 3}, {1900, 2, 28, 3}, "00/02/28"},
      {{1999, 3, 0, 7}, {1999, 2, 28, 7}, "99/02/28"},
      {{2000, 2, 30, 3}, {2000, 3, 1, 3}, "00/03/01"},
      {{1900, 2, 29, 4}, {1900, 3, 1, 4}, "00/03/01"},
      {{2000, 2, 29, 2}, {2000, 2, 29, 2}, "00/02/29"},
      {{1992, 1, 0, 2}, {1991, 12, 31, 2}, "91/12/31"},
      {{1992, 4, 31, 5}, {1992, 5, 1, 5}, "92/05/01"},
      {{1992, 11, 31, 1}, {1992, 12, 1, 1}, "92/12/01"},
      {{1992, 13, 15, 2}, {1993, 1, 15, 2}, "93/01/15"},
      {{1992, 0, 15, 2}, {1991, 12, 15, 2}, "91/12/15"},
      {{1992, 12, 31, 4}, {1992, 12, 31, 4}, "92/12/31"},
      // The weekday: 8 becomes 1, 0 becomes 7, 1..7 stay.
      {{1992, 6, 10, 8}, {1992, 6, 10, 1}, "92/06/10"},
      {{1992, 6, 10, 0}, {1992, 6, 10, 7}, "92/06/10"},
      {{1992, 6, 10, 7}, {1992, 6, 10, 7}, "92/06/10"},
      // Any day above 31 becomes day 1 of the month after.
      {{1992, 6, 45, 3}, {1992, 7, 1, 3}, "92/07/01"},
  };
  for (const NormaliseCase& c : cases) {
    CalendarState calendar = SelectDate(c.before);
    NormaliseDate(calendar);
    EXPECT_EQ(calendar.SelectedDate, c.after) << "from " << c.before;
    EXPECT_EQ(SelectedKey(calendar).View(), c.key) << "from " << c.before;
  }
}

TEST(NormaliseDate, RebuildsTheCaptionWithSundayAsSeven) {
  CalendarState calendar = SelectDate({1992, 1, 5, 0});
  NormaliseDate(calendar);
  // The day before Monday is 7 here, and the caption must still find the name "Sun." for it.
  EXPECT_EQ(calendar.SelectedDate.Weekday, 7);
  EXPECT_EQ(calendar.SelectedCaption.View(), "1992 Sun. Jan.  5");
}

struct LeapCase {
  WORD year;
  bool leap;
};

TEST(IsLeapYear, FollowsTheGregorianRule) {
  // A year divisible by 100 is a leap year only if 400 divides it too, hence 1900 and 2100 against
  // 2000 and 2400.
  const LeapCase cases[] = {{1992, true}, {1993, false}, {1900, false}, {2000, true},
                            {2100, false}, {2400, true}, {4, true},     {0, true}};
  for (const LeapCase& c : cases) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;
}

struct LengthCase {
  WORD year;
  WORD month;
  WORD days;
};

TEST(DaysInMonth, UsesTheSelectedYear) {
  // Months 0 and 13 are asked for as well and must give 31, the length of the December before and
  // the January after.
  const LengthCase cases[] = {
      {1992, 0, 31},  {1992, 1, 31},  {1992, 2, 29}, {1993, 2, 28}, {2000, 2, 29},
      {2100, 2, 28},  {1992, 4, 30},  {1992, 6, 30}, {1992, 9, 30}, {1992, 11, 30},
      {1992, 12, 31}, {1992, 13, 31}, {1992, 7, 31}, {1992, 8, 31},
  };
  for (const LengthCase& c : cases) {
    CalendarState calendar = SelectDate({c.year, 6, 1, 1});
    EXPECT_EQ(DaysInMonth(calendar, c.month), c.days) << c.year << " month " << c.month;
  }
}

}  // namespace
