#include "quillet/store/day_queries.h"

#include "quillet/calendar/calendar_state.h"
#include "platform/kernel/clock.h"
#include "quillet/store/todo_item.h"
#include "quillet/store/todo_store.h"

namespace {

struct DayCounts {
  std::int16_t dayFirstIndex = 0;
  std::int16_t dayCount = 0;
  std::int16_t dueCount = 0;
};

DayCounts counts;

std::int16_t PositionOf(const FixedText<8>& key) { return SearchKey(key.View()).position; }

}  // namespace

std::int16_t DayFirstIndex() { return counts.dayFirstIndex; }
std::int16_t DayCount() { return counts.dayCount; }
std::int16_t DueCount() { return counts.dueCount; }

void UpdateDayCounts() {
  CalendarState& calendar = Calendar();
  const CalendarDate savedDate = calendar.SelectedDate;
  const DateTexts savedTexts = calendar.SelectedTexts;

  counts.dayFirstIndex = PositionOf(calendar.SelectedTexts.Key);

  calendar.SelectedDate.Day = static_cast<WORD>(calendar.SelectedDate.Day + 1);
  NormaliseDate();
  // The key of 1 January of a year ending in 00 sorts before that of the
  // 31 December before it; that day's run then ends with the store.
  const bool keyWrapped = CompareTexts(calendar.SelectedTexts.Key.View(), savedTexts.Key.View()) <= 0;
  const std::int16_t dayEnd = keyWrapped ? ItemCount() : PositionOf(calendar.SelectedTexts.Key);
  counts.dayCount = static_cast<std::int16_t>(dayEnd - counts.dayFirstIndex);

  const DosDate now = DosGetDate();
  calendar.SelectedDate = CalendarDate{now.year, now.month, now.day, now.weekday};
  BuildDateTexts();
  calendar.SelectedDate.Day = static_cast<WORD>(calendar.SelectedDate.Day + 1);
  NormaliseDate();
  counts.dueCount = PositionOf(calendar.SelectedTexts.Key);

  calendar.SelectedTexts = savedTexts;
  calendar.SelectedDate = savedDate;
  BuildDateTexts();
}
