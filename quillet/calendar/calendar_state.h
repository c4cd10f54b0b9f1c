// The calendar model: CalendarState with the selected date and the
// start-up date, their texts, and the routines that repair a date after a
// single step and rebuild the texts. The program keeps one CalendarState for
// its whole run (in the reminder's run state); the routines work on the one
// they are given. The weekday is read from
// the system clock once and then carried along by every step, never
// computed from a date.
#pragma once

#include "quillet/calendar/fixed_text.h"
#include "platform/kernel/types.h"

struct CalendarDate {
  WORD Year = 0;     // full year, e.g. 1992
  WORD Month = 0;    // 1..12 between operations; a month step may leave 0 or 13
  WORD Day = 0;      // 1..length of the month; a day step may leave 0 or one past it
  WORD Weekday = 0;  // 0 = Sunday .. 6 = Saturday, and 7 is Sunday as well
};

struct DateTexts {
  FixedText<4> DayNameText;
  FixedText<3> DayText;
  FixedText<4> MonthAbbrevText;
  FixedText<4> YearText;
  FixedText<8> Key;  // DateKey YY/MM/DD

  friend bool operator==(const DateTexts&, const DateTexts&) = default;
};

using DateCaption = FixedText<18>;

struct CalendarState {
  CalendarDate SelectedDate;
  CalendarDate Today;
  DateTexts SelectedTexts;
  DateTexts TodayTexts;
  DateCaption SelectedCaption;
  DateCaption TodayCaption;
};

// The key of the selected date and of the start-up date.
inline const FixedText<8>& SelectedKey(const CalendarState& calendar) { return calendar.SelectedTexts.Key; }
inline const FixedText<8>& TodayKey(const CalendarState& calendar) { return calendar.TodayTexts.Key; }

// Reads the system date into SelectedDate and Today and builds the texts and
// captions of both. Weekday keeps the clock's 0..6 numbering.
void InitialiseCalendar(CalendarState& calendar);

// Rebuilds SelectedTexts and SelectedCaption from SelectedDate.
void BuildDateTexts(CalendarState& calendar);

// Repairs SelectedDate after one step out of range, then BuildDateTexts.
void NormaliseDate(CalendarState& calendar);

// The length of `month` in the selected year; 31 for 0 and 13.
WORD DaysInMonth(const CalendarState& calendar, WORD month);

bool IsLeapYear(WORD year);
