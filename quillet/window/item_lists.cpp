/*
 * Shows two ranges of the store through one shared fill. The ranges come from state.Counts, so the
 * counts must be current before a fill, and highlighting has to follow it.
 */
#include "quillet/window/item_lists.h"

#include "quillet/window/item_list_box.h"
#include "quillet/window/list_line.h"
#include "quillet/window/reminder_state.h"

namespace {

void Fill(const TodoStore& store, ItemListBox* list, int first, int count) {
  if (!list || !list->HWindow) return;
  list->ClearList();
  const int end = first + count;
  // Inserting at -1 appends without sorting, even under LBS_SORT, so a row plus the first position
  // gives the store position.
  for (int position = first; position < end; ++position)
    if (position >= 0 && position < store.ItemCount()) list->InsertString(ListLine(store.ItemAt(position).Text()), -1);
}

}  // namespace

void FillDueList(ReminderState& state) { Fill(state.Store, state.Parts.DueList, 0, state.Counts.DueCount); }

void FillDayList(ReminderState& state) {
  Fill(state.Store, state.Parts.DayList, state.Counts.DayFirstIndex, state.Counts.DayCount);
}

void HighlightSelectedPosition(const ReminderState& state) {
  const ItemSelection& selection = state.Selection;
  const bool due = selection.FocusedList == kDueListFocused;
  ItemListBox* list = due ? state.Parts.DueList : state.Parts.DayList;
  if (!list || !list->HWindow) return;
  // With DayFirstIndex 5, position 7 is row 2 of the day list; position 4 gives -1, which clears
  // the highlight.
  const int row = selection.SelectedItemIndex - (due ? 0 : state.Counts.DayFirstIndex);
  list->SetSelIndex(selection.SelectedItemIndex >= 0 && row >= 0 && row < list->GetCount() ? row : -1);
}
