/*
 * Turns the grid of a month pane's last paint into one calendar element with a cell for each day,
 * and an element number back into a click. Shown picks the grid for both directions and CellRect
 * places the day, so the rectangle described is the one clicked. The calendar is pushed first,
 * which makes day d element d. While a grid is still zero, there are no cells and no click is
 * passed on.
 */
#include "quillet/window/month_pane_description.h"

#include <string>

#include "quillet/calendar/date_tables.h"
#include "quillet/store/todo_store.h"
#include "quillet/window/month_pane_click.h"
#include "quillet/window/reminder_state.h"
#include "quillet/window/reminder_texts.h"

namespace {

struct ShownMonth {
  const MonthGridLayout* grid;
  WORD month;
  WORD year;
  WORD selectedDay;  // 0 in the next month's pane
};

// The next month's month and year are those recorded with its grid; the selected month's come from
// the current date, so they match its grid only once the pane is repainted.
ShownMonth Shown(const ReminderState& state, bool nextMonth) {
  const CalendarDate& date = state.Calendar.SelectedDate;
  if (nextMonth) return {&state.NextGrid, state.NextGrid.ShownMonth, state.NextGrid.ShownYear, 0};
  return {&state.SelectedGrid, date.Month, date.Year, date.Day};
}

// Leading blanks are cut; a name of nothing but blanks gives an empty text.
std::string FullMonthName(WORD month) {
  const std::string_view name = MonthName(month);
  const std::size_t first = name.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(name.substr(first));
}

// Scans the whole store for one day, using the painter's own tests so that counts and day colours
// agree.
int ItemsOnDay(const ReminderState& state, bool nextMonth, WORD day) {
  int count = 0;
  for (int i = 0; i < state.Store.ItemCount(); ++i) {
    const TodoItem& item = state.Store.ItemAt(i);
    if (nextMonth ? IsItemOnNextMonthDay(state, item, day) : IsItemOnSelectedMonthDay(state, item, day)) ++count;
  }
  return count;
}

std::string ItemsText(int count) {
  if (count == 0) return texts::kNoItemsOnDay;
  return std::to_string(count) + (count == 1 ? texts::kOneItemOnDay : texts::kItemsOnDay);
}

// Where day `day` is drawn: its cell of the grid, as the click maps it.
RECT CellRect(const MonthGridLayout& grid, WORD day) {
  // With day 1 in column 5, day 3 is cell 7: column 0 of row 1, so left 12 and top 45.
  const int cell = grid.FirstColumn + day - 1;
  const int column = cell % 7, row = cell / 7;
  const int left = kGridLeft + kColumnWidth * column, top = kGridTop + kRowHeight * row;
  return RECT{left, top, left + kColumnWidth, top + kRowHeight};
}

}  // namespace

AccessibleDescription DescribeMonthPane(const ReminderState& state, bool nextMonth) {
  const ShownMonth shown = Shown(state, nextMonth);
  const MonthGridLayout& grid = *shown.grid;
  AccessibleDescription d;
  AccessibleElement calendar;
  calendar.role = AccessibleRole::Calendar;
  calendar.name = FullMonthName(shown.month) + " " + std::to_string(shown.year);
  // Rounds up to whole weeks: column 5 and 31 days give 42 / 7 = 6 rows.
  const int rows = grid.DaysShown ? (grid.FirstColumn + grid.DaysShown + 6) / 7 : 0;
  calendar.rect = RECT{0, 0, kGridLeft + kColumnWidth * 7, kGridTop + kRowHeight * rows};
  d.elements.push_back(calendar);
  for (WORD day = 1; day <= grid.DaysShown; ++day) {
    AccessibleElement cell;
    cell.role = AccessibleRole::Cell;
    // Index of the calendar in the elements.
    cell.parent = 0;
    const WORD weekday = static_cast<WORD>((grid.FirstColumn + day - 1) % 7);
    cell.name = std::string(texts::kWeekdayNames[weekday]) + ", " + FullMonthName(shown.month) + " " +
                std::to_string(day) + ", " + std::to_string(shown.year) + ", " +
                ItemsText(ItemsOnDay(state, nextMonth, day));
    cell.rect = CellRect(grid, day);
    cell.states = ACCESSIBLE_STATE_SELECTABLE | (day == shown.selectedDay ? ACCESSIBLE_STATE_SELECTED : 0);
    cell.action = texts::kSelectDayAction;
    d.elements.push_back(cell);
  }
  return d;
}

bool ClickMonthPaneElement(ReminderState& state, bool nextMonth, int element) {
  const MonthGridLayout& grid = *Shown(state, nextMonth).grid;
  // Element 0 is the calendar itself, which has no day to select.
  if (element < 1 || element > grid.DaysShown) return false;
  const RECT r = CellRect(grid, static_cast<WORD>(element));
  // The cell 12 to 36 by 45 to 60 is clicked at 24, 52, well inside its edges.
  return MonthPaneClick(state, nextMonth, static_cast<WORD>((r.left + r.right) / 2),
                        static_cast<WORD>((r.top + r.bottom) / 2));
}
