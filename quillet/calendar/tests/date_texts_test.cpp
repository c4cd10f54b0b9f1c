/*
 * Checks the name tables and the texts built from a date, blanks included. The BuildDateTexts
 * cases select a date directly and skip NormaliseDate, so values out of range reach the text code
 * unchanged. The last test runs InitialiseCalendar on a virtual clock, which has to be set first,
 * and then returns to the real one.
 */
#include <gtest/gtest.h>

#include "quillet/calendar/calendar_state.h"
#include "quillet/calendar/date_tables.h"
#include "quillet/calendar/tests/calendar_test_support.h"
#include "platform/kernel/clock.h"

namespace {

TEST(DateTables, HoldTheExactTexts) {
  const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  for (WORD i = 0; i < 8; ++i) EXPECT_EQ(DayName(i), days[i]) << i;
  const char* months[] = {" January", "February", "  March",   "  April",  "   May",    "  June",
                          "  July",   " August",  "September", " October", "November", "December"};
  const char* abbrevs[] = {"Jan. ", "Feb. ", "Mar. ", "Apr. ", "May ", "Jun. ",
                           "Jul. ", "Aug. ", "Sep. ", "Oct. ", "Nov. ", "Dec. "};
  for (WORD m = 1; m <= 12; ++m) {
    EXPECT_EQ(MonthName(m), months[m - 1]) << m;
    EXPECT_EQ(MonthAbbrev(m), abbrevs[m - 1]) << m;
  }
}

// The indices lie just outside each range: 8 follows the second Sunday, 0 comes before January and
// 13 follows December.
TEST(DateTables, GiveAnEmptyTextOutsideTheirRange) {
  EXPECT_EQ(DayName(8), "");
  EXPECT_EQ(MonthName(0), "");
  EXPECT_EQ(MonthAbbrev(13), "");
}

// A date and the exact texts expected from it. The weekday is an input like the others, since
// BuildDateTexts takes it as given.
struct TextsCase {
  CalendarDate date;
  const char* dayName;
  const char* dayText;
  const char* monthAbbrev;
  const char* yearText;
  const char* key;
  const char* caption;
};

TEST(BuildDateTexts, BuildsKeysAndCaptionsByteForByte) {
  // Sunday as 0 and as 7 must give the same texts. Year 5 keeps its blanks in the year text but
  // gets a zero in the key, while 12345 is cut to 1234, so its key starts with 34.
  const TextsCase cases[] = {
      {{1992, 1, 5, 0}, "Sun", " 5", "Jan.", "1992", "92/01/05", "1992 Sun. Jan.  5"},
      {{1992, 1, 5, 7}, "Sun", " 5", "Jan.", "1992", "92/01/05", "1992 Sun. Jan.  5"},
      {{1993, 12, 24, 5}, "Fri", "24", "Dec.", "1993", "93/12/24", "1993 Fri. Dec. 24"},
      {{1992, 5, 15, 5}, "Fri", "15", "May ", "1992", "92/05/15", "1992 Fri. May  15"},
      {{1992, 5, 3, 0}, "Sun", " 3", "May ", "1992", "92/05/03", "1992 Sun. May   3"},
      {{2000, 1, 1, 6}, "Sat", " 1", "Jan.", "2000", "00/01/01", "2000 Sat. Jan.  1"},
      {{5, 3, 9, 1}, "Mon", " 9", "Mar.", "   5", "05/03/09", "   5 Mon. Mar.  9"},
      {{12345, 10, 31, 2}, "Tue", "31", "Oct.", "1234", "34/10/31", "1234 Tue. Oct. 31"},
  };
  for (const TextsCase& c : cases) {
    CalendarState calendar = SelectDate(c.date);
    BuildDateTexts(calendar);
    const DateTexts& t = calendar.SelectedTexts;
    // Names the date in a failure message, so the failing row can be told from the others.
    SCOPED_TRACE(testing::Message() << c.date);
    EXPECT_EQ(t.DayNameText.View(), c.dayName);
    EXPECT_EQ(t.DayText.View(), c.dayText);
    EXPECT_EQ(t.MonthAbbrevText.View(), c.monthAbbrev);
    EXPECT_EQ(t.YearText.View(), c.yearText);
    EXPECT_EQ(t.Key.View(), c.key);
    EXPECT_EQ(SelectedKey(calendar).View(), c.key);
    EXPECT_EQ(calendar.SelectedCaption.View(), c.caption);
  }
}

TEST(BuildDateTexts, CutsTheCaptionTo18Characters) {
  CalendarState calendar = SelectDate({1992, 1, 100, 1});  // a day of three digits, outside every month
  BuildDateTexts(calendar);
  EXPECT_EQ(calendar.SelectedTexts.DayText.View(), "100");
  // With a three-digit day the parts come to 4 + 1 + 3 + 2 + 4 + 1 + 3 = 18, which fills the
  // caption to its last place.
  EXPECT_EQ(calendar.SelectedCaption.View(), "1992 Mon. Jan. 100");
  EXPECT_EQ(calendar.SelectedCaption.Length(), 18u);
}

TEST(BuildDateTexts, SurvivesIndicesOutsideTheTables) {
  CalendarState calendar = SelectDate({1992, 14, 3, 9});
  BuildDateTexts(calendar);
  EXPECT_EQ(calendar.SelectedTexts.DayNameText.View(), "");
  EXPECT_EQ(calendar.SelectedTexts.MonthAbbrevText.View(), "");
  // The key is built from the month's number, not its name, so 14 still appears although the
  // tables have no entry for it.
  EXPECT_EQ(SelectedKey(calendar).View(), "92/14/03");
}

TEST(InitialiseCalendar, ReadsTheSystemDateIntoBothDates) {
  // One minute before midnight, so that the two-minute advance below changes the date.
  SetVirtualClock(DosDate{1992, 1, 5, 0}, DosTime{23, 59, 0, 0});
  CalendarState calendar;
  InitialiseCalendar(calendar);
  const CalendarState& s = calendar;
  EXPECT_EQ(s.SelectedDate, (CalendarDate{1992, 1, 5, 0}));
  EXPECT_EQ(s.Today, (CalendarDate{1992, 1, 5, 0}));
  EXPECT_EQ(TodayKey(calendar).View(), "92/01/05");
  EXPECT_EQ(s.TodayCaption.View(), "1992 Sun. Jan.  5");
  EXPECT_EQ(s.SelectedCaption.View(), "1992 Sun. Jan.  5");
  EXPECT_TRUE(s.TodayTexts == s.SelectedTexts);

  // Today stays the start-up date after midnight has passed.
  AdvanceVirtualClock(2 * 60 * 1000);
  // Shows that the clock did reach the next day, without which the unchanged Today below would
  // prove nothing.
  EXPECT_EQ(DosGetDate().day, 6);
  EXPECT_EQ(calendar.Today, (CalendarDate{1992, 1, 5, 0}));
  EXPECT_EQ(TodayKey(calendar).View(), "92/01/05");
  // EXPECT checks do not end the test when they fail, so this line is still reached after a failed
  // one.
  UseRealClock();
}

}  // namespace
