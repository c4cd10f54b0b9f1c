/*
 * Checks the kept position against the current store, which may have shrunk since.
 */
#include "quillet/window/item_selection.h"

#include "quillet/store/todo_store.h"

bool IsItemSelected(const ItemSelection& selection, const TodoStore& store) {
  const std::int16_t index = selection.SelectedItemIndex;
  return index >= 0 && index < store.ItemCount();
}
