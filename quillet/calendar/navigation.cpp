#include "quillet/calendar/navigation.h"

#include "quillet/calendar/calendar_state.h"

namespace {

// The weekday of the same day number in a month of `length` days later
// (forward) or earlier (backward). A 28-day month leaves it untouched, so a
// Sunday of 7 stays 7.
WORD ShiftedWeekday(WORD weekday, WORD length, bool forward) {
  if (length <= 28) return weekday;
  const WORD extra = static_cast<WORD>(length - 28);  // 1..3
  return static_cast<WORD>((weekday + (forward ? extra : 7 - extra)) % 7);
}

// Clamps a day that does not exist in a month of `length` days to its last
// day, moving the weekday back by the days removed.
void ClampDay(CalendarDate& date, WORD length) {
  if (date.Day > 28 && date.Day > length) {
    // One step leaves at most 3 surplus days, so the sum stays positive; the
    // second remainder only keeps a date further out of range in 0..6.
    const int moved = (date.Weekday - (date.Day - length) + 7) % 7;
    date.Weekday = static_cast<WORD>((moved + 7) % 7);
    date.Day = length;
  }
}

}  // namespace

void PreviousMonth(CalendarState& calendar) {
  CalendarDate& date = calendar.SelectedDate;
  const WORD previousLength = DaysInMonth(calendar, static_cast<WORD>(date.Month - 1));
  date.Weekday = ShiftedWeekday(date.Weekday, previousLength, false);
  ClampDay(date, previousLength);
  date.Month = static_cast<WORD>(date.Month - 1);
}

void NextMonth(CalendarState& calendar) {
  CalendarDate& date = calendar.SelectedDate;
  const WORD currentLength = DaysInMonth(calendar, date.Month);
  const WORD nextLength = DaysInMonth(calendar, static_cast<WORD>((date.Month + 1) % 13));
  date.Weekday = ShiftedWeekday(date.Weekday, currentLength, true);
  ClampDay(date, nextLength);
  date.Month = static_cast<WORD>(date.Month + 1);
}

void NextDay(CalendarState& calendar) {
  CalendarDate& date = calendar.SelectedDate;
  date.Day = static_cast<WORD>(date.Day + 1);
  date.Weekday = static_cast<WORD>(date.Weekday + 1);
}

void PreviousDay(CalendarState& calendar) {
  CalendarDate& date = calendar.SelectedDate;
  date.Day = static_cast<WORD>(date.Day - 1);
  // Sunday as 0 (the clock's numbering) steps back to Saturday.
  date.Weekday = date.Weekday == 0 ? 6 : static_cast<WORD>(date.Weekday - 1);
}

void ReturnToToday(CalendarState& calendar) { calendar.SelectedDate = calendar.Today; }
