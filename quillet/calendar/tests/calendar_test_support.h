// Helpers for the calendar tests: put a date into the calendar state and
// read it back, and the true calendar from the standard library to check
// the carried weekday against.
#pragma once

#include <chrono>
#include <ostream>

#include "quillet/calendar/calendar_state.h"

inline std::ostream& operator<<(std::ostream& out, const CalendarDate& d) {
  return out << d.Year << '-' << d.Month << '-' << d.Day << " wd" << d.Weekday;
}

inline bool operator==(const CalendarDate& a, const CalendarDate& b) {
  return a.Year == b.Year && a.Month == b.Month && a.Day == b.Day && a.Weekday == b.Weekday;
}

// A fresh calendar state with `date` selected.
inline CalendarState SelectDate(CalendarDate date) {
  CalendarState calendar;
  calendar.SelectedDate = date;
  return calendar;
}

// 0 = Sunday .. 6 = Saturday, from the real calendar.
inline WORD TrueWeekday(int year, unsigned month, unsigned day) {
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{month},
                                        std::chrono::day{day}};
  return static_cast<WORD>(std::chrono::weekday{std::chrono::sys_days{ymd}}.c_encoding());
}

// Sunday may be 0 or 7.
inline WORD SundayAsZero(WORD weekday) { return weekday == 7 ? 0 : weekday; }
