/*
 * Checks the day and month steps and the return to today by running each on a CalendarState and
 * then NormaliseDate, because the results are compared in the repaired form, with Sunday as 7.
 * Fixed cases cover month ends, leap years and both numbers for Sunday. Two tests start the
 * calendar from the virtual clock and go back to the real one before they end. The widest test
 * compares the four steps with std::chrono from every day of 1890 to 2110.
 */
#include "quillet/calendar/navigation.h"

#include <gtest/gtest.h>

#include <chrono>

#include "quillet/calendar/calendar_state.h"
#include "quillet/calendar/tests/calendar_test_support.h"
#include "platform/kernel/clock.h"

namespace {

using Step = void (*)(CalendarState&);

// A command's step followed by the repair that its refresh begins with.
void StepAndRepair(CalendarState& calendar, Step step) {
  step(calendar);
  NormaliseDate(calendar);
}

struct StepCase {
  const char* what;
  Step step;
  // The last number is the weekday; a start on Sunday may give it as 0 or as 7, and the step must
  // cope with both.
  CalendarDate from;
  CalendarDate to;  // after NormaliseDate, Sunday as 7
};

TEST(Navigation, StepsAcrossMonthEndsAndYears) {
  // A month step has to shorten the day itself: NormaliseDate would turn 31 February into 1 March,
  // not into the last of February. The weekday moves by the days really passed: from Friday (5),
  // 31 January 1992, to 29 February is 29 days, four weeks and one day, so 6.
  const StepCase cases[] = {
      {"next month, 31 Jan 1992 Fri", NextMonth, {1992, 1, 31, 5}, {1992, 2, 29, 6}},
      {"next month, 31 Jan 1993 Sun", NextMonth, {1993, 1, 31, 0}, {1993, 2, 28, 7}},
      {"previous month, 31 Mar 1992 Tue", PreviousMonth, {1992, 3, 31, 2}, {1992, 2, 29, 6}},
      {"previous month, Sun 31 May 1992", PreviousMonth, {1992, 5, 31, 0}, {1992, 4, 30, 4}},
      {"next month, Mon 31 Aug 1992", NextMonth, {1992, 8, 31, 1}, {1992, 9, 30, 3}},
      {"previous month from January", PreviousMonth, {1992, 1, 15, 3}, {1991, 12, 15, 7}},
      {"next month from December", NextMonth, {1992, 12, 15, 2}, {1993, 1, 15, 5}},
      {"next month, 28 Feb 1993 Sun as 7", NextMonth, {1993, 2, 28, 7}, {1993, 3, 28, 7}},
      {"previous month, 28 Feb 1993 Sun as 7", PreviousMonth, {1993, 2, 28, 7}, {1993, 1, 28, 4}},
      {"next day, 31 Dec 1992 Thu", NextDay, {1992, 12, 31, 4}, {1993, 1, 1, 5}},
      {"next day, Sat", NextDay, {1992, 1, 4, 6}, {1992, 1, 5, 7}},
      {"next day, Sun as 7", NextDay, {1992, 1, 5, 7}, {1992, 1, 6, 1}},
      {"previous day, 1 Mar 2000 Wed", PreviousDay, {2000, 3, 1, 3}, {2000, 2, 29, 2}},
      {"previous day, 1 Mar 1900 Thu", PreviousDay, {1900, 3, 1, 4}, {1900, 2, 28, 3}},
      {"previous day, 1 Jan 1992 Wed", PreviousDay, {1992, 1, 1, 3}, {1991, 12, 31, 2}},
      {"previous day, Sun as 0", PreviousDay, {1992, 1, 5, 0}, {1992, 1, 4, 6}},
      {"previous day, Mon", PreviousDay, {1992, 1, 6, 1}, {1992, 1, 5, 7}},
  };
  for (const StepCase& c : cases) {
    CalendarState calendar = SelectDate(c.from);
    StepAndRepair(calendar, c.step);
    EXPECT_EQ(calendar.SelectedDate, c.to) << c.what;
  }
}

TEST(Navigation, PreviousDayFromAStartOnSundayShowsSaturday) {
  SetVirtualClock(DosDate{1992, 1, 5, 0}, DosTime{9, 0, 0, 0});
  CalendarState calendar;
  InitialiseCalendar(calendar);
  // The start date is already in the calendar, so the step no longer needs the virtual clock.
  UseRealClock();
  StepAndRepair(calendar, PreviousDay);
  EXPECT_EQ(calendar.SelectedCaption.View(), "1992 Sat. Jan.  4");
}

TEST(Navigation, ReturnToTodayGoesBackToTheStartUpDate) {
  // The weekday given here is 0, but the date is a Friday and the test expects 5 at the end.
  SetVirtualClock(DosDate{1993, 12, 31, 0}, DosTime{23, 59, 59, 0});
  CalendarState calendar;
  InitialiseCalendar(calendar);
  StepAndRepair(calendar, NextMonth);
  StepAndRepair(calendar, NextDay);
  AdvanceVirtualClock(5000);  // midnight passes while the program runs
  // The clock now stands in 1994, so a fresh reading would give 1 January; the expected 31
  // December shows that today means the date taken at the start.
  ReturnToToday(calendar);
  NormaliseDate(calendar);
  UseRealClock();
  EXPECT_EQ(calendar.SelectedDate, (CalendarDate{1993, 12, 31, 5}));
  EXPECT_EQ(SelectedKey(calendar).View(), "93/12/31");
}

// The carried weekday and the repaired date agree with the true calendar
// after every step from every day of two centuries, starting from either
// numbering of the weekday.
TEST(Navigation, AgreesWithTheTrueCalendarEverywhere) {
  using namespace std::chrono;
  const sys_days first = sys_days{year{1890} / January / 1};
  const sys_days last = sys_days{year{2110} / December / 31};
  int mismatches = 0;
  // Ten mismatches end the run, so that one broad error does not print a failure for every day.
  // The limit is looked at once a day, after its eight checks, so a few more than ten can appear.
  for (sys_days d = first; d <= last && mismatches < 10; d += days{1}) {
    const year_month_day ymd{d};
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const unsigned dd = static_cast<unsigned>(ymd.day());
    const WORD wd = TrueWeekday(y, m, dd);
    for (bool sundayAsSeven : {false, true}) {
      // The two passes differ only on Sundays, where the start is given once as 0 and once as 7.
      const CalendarDate start{static_cast<WORD>(y), static_cast<WORD>(m), static_cast<WORD>(dd),
                               static_cast<WORD>(sundayAsSeven && wd == 0 ? 7 : wd)};
      // Counting in year_month carries the year, so January less one month is December of the year
      // before, and no day that the month lacks comes into it.
      const year_month prevMonth = year_month{ymd.year(), ymd.month()} - months{1};
      const year_month nextMonth = year_month{ymd.year(), ymd.month()} + months{1};
      const year_month_day prevMonthFirst{prevMonth.year(), prevMonth.month(), day{1}};
      const year_month_day nextMonthFirst{nextMonth.year(), nextMonth.month(), day{1}};
      // Keeps the day number if the month has it and takes the last day otherwise: 31 January 1992
      // gives 29 February.
      const auto clampInto = [&](const year_month_day& firstOfMonth) {
        const year_month_day_last lastDay{firstOfMonth.year(), month_day_last{firstOfMonth.month()}};
        return dd <= static_cast<unsigned>(lastDay.day())
                   ? year_month_day{firstOfMonth.year(), firstOfMonth.month(), day{dd}}
                   : year_month_day{lastDay};
      };
      struct Expectation {
        Step step;
        year_month_day to;
      } const expectations[] = {
          {NextDay, year_month_day{d + days{1}}},
          {PreviousDay, year_month_day{d - days{1}}},
          {NextMonth, clampInto(nextMonthFirst)},
          {PreviousMonth, clampInto(prevMonthFirst)},
      };
      for (const Expectation& e : expectations) {
        CalendarState calendar = SelectDate(start);
        StepAndRepair(calendar, e.step);
        const CalendarDate& got = calendar.SelectedDate;
        const int ey = static_cast<int>(e.to.year());
        const unsigned em = static_cast<unsigned>(e.to.month());
        const unsigned ed = static_cast<unsigned>(e.to.day());
        // The comparison with TrueWeekday has Sunday as 0, so a weekday left at 0 would pass it;
        // the last condition catches that, since the repaired form is 7.
        if (got.Year != ey || got.Month != em || got.Day != ed ||
            SundayAsZero(got.Weekday) != TrueWeekday(ey, em, ed) || got.Weekday == 0) {
          ADD_FAILURE() << "from " << start << " got " << got << ", want " << ey << '-' << em << '-'
                        << ed << " wd" << TrueWeekday(ey, em, ed);
          ++mismatches;
        }
      }
    }
  }
}

TEST(Navigation, MonthStepsKeepDaysUpTo28) {
  // Every month has at least 28 days, so these days must come through unshortened, even into
  // February 1993.
  for (WORD day = 1; day <= 28; ++day) {
    for (Step step : {NextMonth, PreviousMonth}) {
      // The weekday is 1 for every day, right or not, because only the day number is compared.
      CalendarState calendar = SelectDate({1993, 3, day, 1});
      StepAndRepair(calendar, step);
      EXPECT_EQ(calendar.SelectedDate.Day, day);
    }
  }
}

}  // namespace
