/*
 * Builds the texts of the selected date and repairs that date after a step. NormaliseDate brings
 * weekday, day, month and year back into range and ends in BuildDateTexts, which fills the texts
 * and joins them into the caption. InitialiseCalendar copies the finished texts for today, so
 * later steps touch only the selected side.
 */
#include "quillet/calendar/calendar_state.h"

#include "quillet/calendar/date_tables.h"
#include "platform/kernel/clock.h"

namespace {

// The usual parts take 4 + 1 + 3 + 2 + 4 + 1 + 2 = 17 of the caption's 18 characters.
DateCaption CaptionOf(const DateTexts& texts) {
  std::string caption = texts.YearText.Str();
  caption += ' ';
  caption += texts.DayNameText.View();
  caption += ". ";
  caption += texts.MonthAbbrevText.View();
  caption += ' ';
  caption += texts.DayText.View();
  return DateCaption(caption);
}

// The last day of `month` in `year`, the way NormaliseDate reckons it.
WORD LastDayOf(WORD month, WORD year) {
  if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
  if (month == 2) return IsLeapYear(year) ? 29 : 28;
  return 31;
}

}  // namespace

bool IsLeapYear(WORD year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

WORD DaysInMonth(const CalendarState& calendar, WORD month) { return LastDayOf(month, calendar.SelectedDate.Year); }

void BuildDateTexts(CalendarState& state) {
  const CalendarDate& date = state.SelectedDate;
  DateTexts& texts = state.SelectedTexts;
  texts.DayNameText = DayName(date.Weekday);
  texts.DayText = RightAligned(date.Day, 2);
  // The four-character field drops the blank of "Jan. " but keeps that of "May ", so May captions
  // have one blank more.
  texts.MonthAbbrevText = MonthAbbrev(date.Month);
  // Padding to four characters guarantees that places 2 and 3, read for the key, are filled.
  texts.YearText = RightAligned(date.Year, 4);

  // YY/MM/DD: the last two characters of the year text, the month and the
  // day text; blanks in the first place of each group become zeros.
  std::string key;
  key += texts.YearText[2];
  key += texts.YearText[3];
  key += '/';
  key += RightAligned(date.Month, 2);
  key += '/';
  key += texts.DayText.View();
  texts.Key = key;
  for (std::size_t position : {0, 3, 6}) {
    if (position < texts.Key.Length() && texts.Key[position] == ' ') texts.Key[position] = '0';
  }

  state.SelectedCaption = CaptionOf(texts);
}

void NormaliseDate(CalendarState& state) {
  CalendarDate& date = state.SelectedDate;
  // A step on from Sunday's 7 gives 8, which becomes Monday's 1; a step back from Monday gives 0,
  // which becomes 7.
  if (date.Weekday > 7) date.Weekday = 1;
  if (date.Weekday == 0) date.Weekday = 7;

  // The month goes back before its length is looked up: 1992/3/0 becomes 1992/2/29.
  if (date.Day == 0) {
    date.Month = static_cast<WORD>(date.Month - 1);
    if (date.Month == 0) {
      date.Year = static_cast<WORD>(date.Year - 1);
      date.Month = 12;
    }
    date.Day = LastDayOf(date.Month, date.Year);
  }
  if (date.Day > 31) {
    date.Month = static_cast<WORD>(date.Month + 1);
    date.Day = 1;
  }
  if (date.Day > 30 && (date.Month == 4 || date.Month == 6 || date.Month == 9 || date.Month == 11)) {
    date.Day = 1;
    date.Month = static_cast<WORD>(date.Month + 1);
  }
  if (date.Month == 2 && date.Day > (IsLeapYear(date.Year) ? 29 : 28)) {
    date.Day = 1;
    date.Month = static_cast<WORD>(date.Month + 1);
  }
  // This follows the day checks because they can raise the month to 13: 12/32 becomes 13/1, then
  // 1/1 of the next year.
  if (date.Month > 12) {
    date.Year = static_cast<WORD>(date.Year + 1);
    date.Month = 1;
  }
  if (date.Month == 0) {
    date.Year = static_cast<WORD>(date.Year - 1);
    date.Month = 12;
  }
  BuildDateTexts(state);
}

void InitialiseCalendar(CalendarState& state) {
  const DosDate now = DosGetDate();
  state.SelectedDate = CalendarDate{now.year, now.month, now.day, now.weekday};
  state.Today = state.SelectedDate;
  BuildDateTexts(state);
  state.TodayTexts = state.SelectedTexts;
  state.TodayCaption = CaptionOf(state.TodayTexts);
}
