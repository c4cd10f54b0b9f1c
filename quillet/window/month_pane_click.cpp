/*
 * Turns a click into a date change: the point becomes a cell of the last painted grid, the
 * selected date is overwritten from that cell, and Refresh redraws from the new date.
 */
#include "quillet/window/month_pane_click.h"

#include "quillet/calendar/calendar_state.h"
#include "quillet/window/refresh.h"
#include "quillet/window/reminder_state.h"

GridHit DayAtPoint(const MonthGridLayout& grid, WORD x, WORD y) {
  // Tested before dividing: integer division rounds toward zero, so x = 5 would otherwise land in
  // column 0.
  if (y < kGridTop || x < kGridLeft) return {};
  const int row = (y - kGridTop) / kRowHeight;
  int column = (x - kGridLeft) / kColumnWidth;
  if (column > 6) column = 6;
  // With day 1 in column 3, row 3 and column 5 give 21 + 5 - 3 + 1 = day 24; row 0 and column 2
  // give 0, an empty cell.
  const int cell = row * 7 + column - grid.FirstColumn + 1;
  if (cell < 1 || cell > grid.DaysShown) return {};
  return GridHit{static_cast<WORD>(cell), static_cast<WORD>(column)};
}

bool MonthPaneClick(ReminderState& state, bool inNextMonth, WORD x, WORD y) {
  const MonthGridLayout& grid = inNextMonth ? state.NextGrid : state.SelectedGrid;
  const GridHit hit = DayAtPoint(grid, x, y);
  if (hit.Day == 0) return false;
  CalendarDate& date = state.Calendar.SelectedDate;
  date.Day = hit.Day;
  if (inNextMonth) {
    // Month and year move together, since a click beside December lands in January of the
    // following year.
    date.Month = grid.ShownMonth;
    date.Year = grid.ShownYear;
  }
  // The column is the weekday; 0 (Sunday) becomes 7 in the refresh.
  date.Weekday = hit.Column;
  // Must come last: the repaint rewrites the very grid that `grid` refers to.
  Refresh(state);
  return true;
}
