#include "quillet/store/day_queries.h"

#include "quillet/calendar/calendar_state.h"
#include "platform/kernel/clock.h"
#include "quillet/store/todo_item.h"
#include "quillet/store/todo_store.h"

namespace {

std::int16_t PositionOf(const TodoStore& store, const FixedText<8>& key) {
  return store.SearchKey(key.View()).position;
}

// The calendar with its selected date one day on, repaired.
CalendarState DayAfter(CalendarState calendar) {
  calendar.SelectedDate.Day = static_cast<WORD>(calendar.SelectedDate.Day + 1);
  NormaliseDate(calendar);
  return calendar;
}

}  // namespace

void UpdateDayCounts(DayCounts& counts, const TodoStore& store, const CalendarState& calendar) {
  counts.DayFirstIndex = PositionOf(store, calendar.SelectedTexts.Key);

  const CalendarState nextDay = DayAfter(calendar);
  // The key of 1 January of a year ending in 00 sorts before that of the
  // 31 December before it; that day's run then ends with the store.
  const bool keyWrapped = CompareTexts(nextDay.SelectedTexts.Key.View(), calendar.SelectedTexts.Key.View()) <= 0;
  const std::int16_t dayEnd = keyWrapped ? store.ItemCount() : PositionOf(store, nextDay.SelectedTexts.Key);
  counts.DayCount = static_cast<std::int16_t>(dayEnd - counts.DayFirstIndex);

  const DosDate now = DosGetDate();
  CalendarState current = calendar;
  current.SelectedDate = CalendarDate{now.year, now.month, now.day, now.weekday};
  BuildDateTexts(current);
  counts.DueCount = PositionOf(store, DayAfter(current).SelectedTexts.Key);
}
