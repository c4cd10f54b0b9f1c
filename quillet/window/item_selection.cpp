/*
 * Turns a selected position into its item's text and back, so that a selection survives a new read
 * of the store: the text is taken before, and looked up after.
 */
#include "quillet/window/item_selection.h"

#include "quillet/store/todo_store.h"

bool IsItemSelected(const ItemSelection& selection, const TodoStore& store) {
  const std::int16_t index = selection.SelectedItemIndex;
  return index >= 0 && index < store.ItemCount();
}

std::optional<std::string> SelectedItemText(const ItemSelection& selection, const TodoStore& store) {
  if (!IsItemSelected(selection, store)) return std::nullopt;
  return std::string(store.ItemAt(selection.SelectedItemIndex).Text());
}

void SelectItemAgain(ItemSelection& selection, const TodoStore& store, const std::optional<std::string>& text) {
  // Cleared first, so that a failed search leaves nothing selected; FocusedList stays.
  selection.SelectedItemIndex = -1;
  if (!text) return;
  const SearchResult place = store.SearchKey(*text);
  if (place.found) selection.SelectedItemIndex = place.position;
}
