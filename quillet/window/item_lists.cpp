#include "quillet/window/item_lists.h"

#include "quillet/window/item_list_box.h"
#include "quillet/window/list_line.h"
#include "quillet/window/main_window_parts.h"
#include "quillet/store/day_queries.h"
#include "quillet/store/todo_store.h"

namespace {

void Fill(ItemListBox* list, int first, int count) {
  if (!list || !list->HWindow) return;
  list->ClearList();
  const int end = first + count;
  for (int position = first; position < end; ++position)
    if (position >= 0 && position < ItemCount()) list->InsertString(ListLine(ItemAt(position).Text()), -1);
}

}  // namespace

void FillDueList() { Fill(Parts().DueList, 0, DueCount()); }

void FillDayList() { Fill(Parts().DayList, DayFirstIndex(), DayCount()); }
