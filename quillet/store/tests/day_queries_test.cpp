/*
 * Checks UpdateDayCounts, which finds the selected day's run of items in a store sorted by text
 * and counts the items due by the current date. The table tests go through SelectAndCount, which
 * builds a calendar, holds the clock at a given date and returns the counts. Dates are compared as
 * yy/mm/dd text, so the expected numbers are positions in sorted order. A test that sets the
 * virtual clock returns to the real one before it ends.
 */
#include "quillet/store/day_queries.h"

#include <gtest/gtest.h>

#include <string>

#include "quillet/calendar/calendar_state.h"
#include "platform/kernel/clock.h"
#include "quillet/store/tests/store_test_support.h"

namespace {

// The date texts are built right after the date is set, so the two agree when UpdateDayCounts gets
// the calendar. The real clock is back before the counts are returned, so no case inherits
// another's date.
DayCounts SelectAndCount(const TodoStore& store, CalendarDate selected, DosDate now) {
  CalendarState calendar;
  calendar.SelectedDate = selected;
  BuildDateTexts(calendar);
  SetVirtualClock(now, DosTime{12, 0, 0, 0});
  DayCounts counts;
  UpdateDayCounts(counts, store, calendar);
  UseRealClock();
  return counts;
}

struct CountCase {
  const char* what;
  CalendarDate selected;
  DosDate now;
  // For a day without items this is where its key would go: 25 Dec 1993 gives 7, the position of
  // "93/12/31 c".
  int dayFirstIndex;
  int dayCount;
  int dueCount;
};

// Positions:        0             1             2             3
//                   4             5             6             7
//                   8             9            10            11
//                  12            13
const std::initializer_list<std::string> kItems = {
    "92/12/31 eve", "93-12-24 x",   "93/02/28 a",   "93/03/01 b",
    "93/12/24",     "93/12/24 a",   "93/12/24 b",   "93/12/31 c",
    "93/12/5 x",    "94/01/01 d",   "96/02/28 e",   "96/02/29 f",
    "96/03/01 g",   "99/12/31 h"};

TEST(UpdateDayCounts, FindsTheRunsOfTheSelectedDayAndTheDueItems) {
  // A run goes from the first item not below the day's key to the first not below the next day's
  // key. For 24 Dec 1993 these are 93/12/24 and 93/12/25, so positions 4 to 6 make 3 items, and 7
  // are due. Malformed items fall where text order puts them: "93/12/5 x" lies between 93/12/31
  // and 94/01/01, and "93-12-24 x" lies below 93/01/01 because '-' sorts before '/'.
  const CountCase cases[] = {
      {"a day with three items, one the bare key", {1993, 12, 24, 5}, {1993, 12, 24, 5}, 4, 3, 7},
      {"a day without items", {1993, 12, 25, 6}, {1993, 12, 24, 5}, 7, 0, 7},
      {"a later day without items", {1998, 6, 1, 1}, {1993, 12, 24, 5}, 13, 0, 7},
      {"a day of year 00 sorts before every item", {2000, 1, 1, 6}, {1993, 12, 24, 5}, 0, 0, 7},
      {"a malformed day counts for 31 Dec", {1993, 12, 31, 5}, {1993, 12, 31, 5}, 7, 2, 9},
      {"93-12-24 belongs to 31 Dec 1992", {1992, 12, 31, 4}, {1992, 12, 31, 4}, 0, 2, 2},
      {"28 Feb, not a leap year", {1993, 2, 28, 0}, {1993, 2, 28, 0}, 2, 1, 3},
      {"28 Feb, leap year", {1996, 2, 28, 3}, {1996, 2, 28, 3}, 10, 1, 11},
      {"29 Feb, leap year", {1996, 2, 29, 4}, {1996, 2, 29, 4}, 11, 1, 12},
      {"1 Jan 1994 after 31 Dec 1993", {1994, 1, 1, 6}, {1994, 1, 1, 6}, 9, 1, 10},
      {"Sunday as 7 is no different", {1993, 2, 28, 7}, {1993, 2, 28, 0}, 2, 1, 3},
  };
  for (const CountCase& c : cases) {
    TodoStore store;
    FillStore(store, kItems);
    const DayCounts counts = SelectAndCount(store, c.selected, c.now);
    EXPECT_EQ(counts.DayFirstIndex, c.dayFirstIndex) << c.what;
    EXPECT_EQ(counts.DayCount, c.dayCount) << c.what;
    EXPECT_EQ(counts.DueCount, c.dueCount) << c.what;
  }
}

TEST(UpdateDayCounts, AnEmptyStoreGivesZeros) {
  TodoStore store;
  const DayCounts counts = SelectAndCount(store, {1993, 12, 24, 5}, {1993, 12, 24, 5});
  EXPECT_EQ(counts.DayFirstIndex, 0);
  EXPECT_EQ(counts.DayCount, 0);
  EXPECT_EQ(counts.DueCount, 0);
}

// Both runs end at the next day's key. Day 23 gives 4 + 0 = 4, day 24 gives 4 + 3 = 7, and day 31
// gives 7 + 2 = 9.
TEST(UpdateDayCounts, OnTheCurrentDayTheDayRunEndsWhereTheDueRunEnds) {
  TodoStore store;
  FillStore(store, kItems);
  for (WORD day : {23, 24, 25, 31}) {
    const DayCounts counts = SelectAndCount(store, {1993, 12, day, 1}, {1993, 12, day, 1});
    EXPECT_EQ(counts.DayFirstIndex + counts.DayCount, counts.DueCount) << day;
  }
}

// The clock stands on another day than the selected one, so a date or text worked out for today
// and left in the calendar would show. The caption follows the given Weekday: 31 Dec 1993 was a
// Friday.
TEST(UpdateDayCounts, LeavesTheSelectedDateAndItsTextsAsTheyWere) {
  TodoStore store;
  FillStore(store, kItems);
  CalendarState calendar;
  calendar.SelectedDate = {1993, 12, 31, 0};  // Sunday still as 0
  BuildDateTexts(calendar);
  const CalendarState before = calendar;
  SetVirtualClock(DosDate{1994, 2, 28, 1}, DosTime{});
  DayCounts counts;
  UpdateDayCounts(counts, store, calendar);
  UseRealClock();
  const CalendarState& after = calendar;
  EXPECT_EQ(after.SelectedDate.Year, before.SelectedDate.Year);
  EXPECT_EQ(after.SelectedDate.Month, before.SelectedDate.Month);
  EXPECT_EQ(after.SelectedDate.Day, before.SelectedDate.Day);
  EXPECT_EQ(after.SelectedDate.Weekday, 0);
  EXPECT_TRUE(after.SelectedTexts == before.SelectedTexts);
  EXPECT_EQ(after.SelectedCaption.View(), before.SelectedCaption.View());
  EXPECT_EQ(after.SelectedCaption.View(), "1993 Sun. Dec. 31");
}

// The selected date stays the 24th, so the clock alone can move the due count from 1 to 2.
TEST(UpdateDayCounts, ReadsTheSystemDateEachTime) {
  TodoStore store;
  FillStore(store, {"93/12/24 a", "93/12/25 b"});
  CalendarState calendar;
  calendar.SelectedDate = {1993, 12, 24, 5};
  BuildDateTexts(calendar);
  SetVirtualClock(DosDate{1993, 12, 24, 5}, DosTime{23, 59, 59, 0});
  DayCounts counts;
  UpdateDayCounts(counts, store, calendar);
  EXPECT_EQ(counts.DueCount, 1);
  AdvanceVirtualClock(2000);  // past midnight
  UpdateDayCounts(counts, store, calendar);
  UseRealClock();
  EXPECT_EQ(counts.DueCount, 2);
}

// 31 December of a year ending in 99: the following day's key 00/01/01
// sorts before every item of that year, so the day's run ends with the
// store instead.
TEST(UpdateDayCounts, The31DecemberOfA99YearListsItsItems) {
  TodoStore store;
  FillStore(store, {"00/01/01 new year", "99/12/30 x", "99/12/31 a", "99/12/31 b"});
  // The two items of the 31st are at positions 2 and 3, so their run ends at 4, the end of the
  // store. 1999 and 2099 give the same run because the key holds two digits of the year.
  const CountCase cases[] = {
      {"31 Dec 1999", {1999, 12, 31, 5}, {1999, 12, 30, 4}, 2, 2, 2},
      {"31 Dec 2099", {2099, 12, 31, 4}, {1999, 12, 30, 4}, 2, 2, 2},
      {"30 Dec 1999 unchanged", {1999, 12, 30, 4}, {1999, 12, 30, 4}, 1, 1, 2},
      // As the current date, 31 Dec 1999 counts only what sorts before
      // 00/01/01, and from 1 Jan 2000 on the items of year 00 up to today.
      {"due on 31 Dec 1999", {1999, 12, 31, 5}, {1999, 12, 31, 5}, 2, 2, 0},
      {"due on 1 Jan 2000", {2000, 1, 1, 6}, {2000, 1, 1, 6}, 0, 1, 1},
  };
  for (const CountCase& c : cases) {
    const DayCounts counts = SelectAndCount(store, c.selected, c.now);
    EXPECT_EQ(counts.DayFirstIndex, c.dayFirstIndex) << c.what;
    EXPECT_EQ(counts.DayCount, c.dayCount) << c.what;
    EXPECT_EQ(counts.DueCount, c.dueCount) << c.what;
  }
}

}  // namespace
