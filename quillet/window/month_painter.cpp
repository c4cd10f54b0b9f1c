#include "quillet/window/month_painter.h"

#include <string>

#include "quillet/calendar/calendar_state.h"
#include "quillet/calendar/date_tables.h"
#include "quillet/window/calendar_font.h"
#include "quillet/store/todo_store.h"

namespace {

MonthGridLayout selectedGrid;
MonthGridLayout nextGrid;
// The day number being drawn; the item tests read it.
WORD paintedDay = 0;

constexpr char kWeekdayHeader[] = "  S  M  T  W  T  F  S";

void DrawText(HDC dc, int x, int y, const std::string& text) {
  TextOut(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void BeginMonth(HDC dc, const std::string& title) {
  SelectObject(dc, CalendarFont());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kTitleColor);
  DrawText(dc, 40, 0, title);
  DrawText(dc, 0, 15, kWeekdayHeader);
}

// Draws days 1 to `days` from column `column` of row 0 on; `colorOf` picks
// each day's colour while paintedDay names it.
template <typename ColorOf>
void DrawDays(HDC dc, WORD column, WORD days, ColorOf colorOf) {
  int row = 0;
  for (WORD day = 1; day <= days; ++day) {
    paintedDay = day;
    SetTextColor(dc, colorOf(day));
    DrawText(dc, kGridLeft + kColumnWidth * column, kGridTop + kRowHeight * row, RightAligned(day, 2));
    if (++column > 6) {
      column = 0;
      ++row;
    }
  }
}

bool IsOnDay(const TodoItem& item, int month, int year) {
  return ReadField(item, DateField::Month).value == month && ReadField(item, DateField::Day).value == paintedDay &&
         ReadField(item, DateField::Year).value == year % 100;
}

}  // namespace

MonthGridLayout& SelectedGrid() { return selectedGrid; }
MonthGridLayout& NextGrid() { return nextGrid; }
void ResetMonthGrids() { selectedGrid = nextGrid = MonthGridLayout{}; }

bool IsItemOnSelectedMonthDay(const TodoItem& item) {
  const CalendarDate& date = Calendar().SelectedDate;
  return IsOnDay(item, date.Month, date.Year);
}

bool IsItemOnNextMonthDay(const TodoItem& item) {
  return IsOnDay(item, Calendar().SelectedDate.Month % 12 + 1, nextGrid.ShownYear);
}

void PaintSelectedMonth(HDC dc) {
  const CalendarState& cal = Calendar();
  const CalendarDate& date = cal.SelectedDate;
  const WORD days = DaysInMonth(date.Month);
  // The column of day 1, from the weekday carried by the selected day.
  const WORD column = static_cast<WORD>((8 - date.Day % 7 + date.Weekday) % 7);
  BeginMonth(dc, std::string(MonthName(date.Month)) + " " + cal.SelectedTexts.YearText.Str());
  selectedGrid.FirstColumn = column;
  selectedGrid.DaysShown = days;
  DrawDays(dc, column, days, [&](WORD day) {
    if (day == date.Day) return kSelectedDayColor;
    return FirstMatch(IsItemOnSelectedMonthDay) ? kDayWithItemsColor : kDayWithoutItemsColor;
  });
}

void PaintNextMonth(HDC dc) {
  const CalendarState& cal = Calendar();
  const CalendarDate& date = cal.SelectedDate;
  const WORD month = static_cast<WORD>(date.Month % 12 + 1);
  const WORD length = DaysInMonth(date.Month);
  // Day 1 of the next month lies length - Day + 1 days after the selected day.
  const WORD column = static_cast<WORD>(((length - date.Day + 1) % 7 + date.Weekday) % 7);
  // February is measured in the selected year, which is its year: only
  // December rolls the year over.
  const WORD days = DaysInMonth(month);
  WORD year = date.Year;
  std::string title;
  if (month == 1) {
    year = static_cast<WORD>(date.Year + 1);
    title = std::string(MonthName(1)) + " " + RightAligned(year, 4);
  } else {
    title = std::string(MonthName(month)) + " " + cal.SelectedTexts.YearText.Str();
  }
  BeginMonth(dc, title);
  // Recorded before the first day: the item test reads the year shown.
  nextGrid = MonthGridLayout{column, days, month, year};
  DrawDays(dc, column, days, [](WORD) {
    return FirstMatch(IsItemOnNextMonthDay) ? kDayWithItemsColor : kDayWithoutItemsColor;
  });
}
