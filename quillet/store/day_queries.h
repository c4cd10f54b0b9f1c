// The day queries: where the items of the selected day and the items due up
// to the current day lie in the store, found by searching with DateKeys.
// The items of the selected day are the positions DayFirstIndex to
// DayFirstIndex + DayCount - 1; the due items are 0 to DueCount - 1.
#pragma once

#include <cstdint>

struct CalendarState;
class TodoStore;

struct DayCounts {
  std::int16_t DayFirstIndex = 0;
  std::int16_t DayCount = 0;
  std::int16_t DueCount = 0;
};

// Recomputes the three numbers from the store, SelectedDate and the current
// system date. The steps to the following days are taken on copies, so the
// calendar is only read.
void UpdateDayCounts(DayCounts& counts, const TodoStore& store, const CalendarState& calendar);
