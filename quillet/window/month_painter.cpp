#include "quillet/window/month_painter.h"

#include <string>

#include "quillet/calendar/calendar_state.h"
#include "quillet/calendar/date_tables.h"
#include "quillet/store/todo_store.h"
#include "quillet/window/reminder_state.h"

namespace {

constexpr char kWeekdayHeader[] = "  S  M  T  W  T  F  S";

void DrawText(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void BeginMonth(const ReminderState& state, HDC dc, const std::string& title) {
  SelectObject(dc, state.CalendarFont);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTitleColor);
  DrawText(dc, 40, 0, title);
  DrawText(dc, 0, 15, kWeekdayHeader);
}

// Draws days 1 to `days` from column `column` of row 0 on; `colorOf` picks
// each day's colour.
template <typename ColorOf>
void DrawDays(HDC dc, WORD column, WORD days, ColorOf colorOf) {
  int row = 0;
  for (WORD day = 1; day <= days; ++day) {
    SetTextColor(dc, colorOf(day));
    DrawText(dc, kGridLeft + kColumnWidth * column, kGridTop + kRowHeight * row, RightAligned(day, 2));
    if (++column > 6) {
      column = 0;
      ++row;
    }
  }
}

bool IsOnDay(const TodoItem& item, int month, int year, WORD day) {
  return ReadField(item, DateField::Month).value == month && ReadField(item, DateField::Day).value == day &&
         ReadField(item, DateField::Year).value == year % 100;
}

}  // namespace

bool IsItemOnSelectedMonthDay(const ReminderState& state, const TodoItem& item, WORD day) {
  const CalendarDate& date = state.Calendar.SelectedDate;
  return IsOnDay(item, date.Month, date.Year, day);
}

bool IsItemOnNextMonthDay(const ReminderState& state, const TodoItem& item, WORD day) {
  return IsOnDay(item, state.Calendar.SelectedDate.Month % 12 + 1, state.NextGrid.ShownYear, day);
}

void PaintSelectedMonth(ReminderState& state, HDC dc) {
  const CalendarState& cal = state.Calendar;
  const CalendarDate& date = cal.SelectedDate;
  const WORD days = DaysInMonth(cal, date.Month);
  // The column of day 1, from the weekday carried by the selected day.
  const WORD column = static_cast<WORD>((8 - date.Day % 7 + date.Weekday) % 7);
  BeginMonth(state, dc, std::string(MonthName(date.Month)) + " " + cal.SelectedTexts.YearText.Str());
  state.SelectedGrid.FirstColumn = column;
  state.SelectedGrid.DaysShown = days;
  DrawDays(dc, column, days, [&](WORD day) {
    if (day == date.Day) return kSelectedDayColor;
    const auto onDay = [&](const TodoItem& item) { return IsItemOnSelectedMonthDay(state, item, day); };
    return state.Store.FirstMatch(onDay) ? kDayWithItemsColor : kDayWithoutItemsColor;
  });
}

void PaintNextMonth(ReminderState& state, HDC dc) {
  const CalendarState& cal = state.Calendar;
  const CalendarDate& date = cal.SelectedDate;
  const WORD month = static_cast<WORD>(date.Month % 12 + 1);
  const WORD length = DaysInMonth(cal, date.Month);
  // Day 1 of the next month lies length - Day + 1 days after the selected day.
  const WORD column = static_cast<WORD>(((length - date.Day + 1) % 7 + date.Weekday) % 7);
  // February is measured in the selected year, which is its year: only
  // December rolls the year over.
  const WORD days = DaysInMonth(cal, month);
  WORD year = date.Year;
  std::string title;
  if (month == 1) {
    year = static_cast<WORD>(date.Year + 1);
    title = std::string(MonthName(1)) + " " + RightAligned(year, 4);
  } else {
    title = std::string(MonthName(month)) + " " + cal.SelectedTexts.YearText.Str();
  }
  BeginMonth(state, dc, title);
  // Recorded before the first day: the item test reads the year shown.
  state.NextGrid = MonthGridLayout{column, days, month, year};
  DrawDays(dc, column, days, [&](WORD day) {
    const auto onDay = [&](const TodoItem& item) { return IsItemOnNextMonthDay(state, item, day); };
    return state.Store.FirstMatch(onDay) ? kDayWithItemsColor : kDayWithoutItemsColor;
  });
}
