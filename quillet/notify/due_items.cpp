#include "quillet/notify/due_items.h"

#include "quillet/store/todo_store.h"

namespace {

// The end of a day's run: the position of the next day's key. The key of
// 1 January of a year ending in 00 sorts first; the run then ends with the
// store, as `quillet list` has it.
int DayEnd(const TodoStore& store, const CommandDate& day) {
  const std::string nextKey = DateKeyOf(NextDay(day));
  return nextKey < DateKeyOf(day) ? store.ItemCount() : store.SearchKey(nextKey).position;
}

std::vector<std::string> Texts(const TodoStore& store, int first, int end) {
  std::vector<std::string> texts;
  for (int position = first; position < end; ++position) texts.emplace_back(store.ItemAt(position).Text());
  return texts;
}

}  // namespace

std::vector<std::string> DueItems(const TodoStore& store, const CommandDate& today) {
  return Texts(store, 0, DayEnd(store, today));
}

std::vector<std::string> DayItems(const TodoStore& store, const CommandDate& day) {
  return Texts(store, store.SearchKey(DateKeyOf(day)).position, DayEnd(store, day));
}
