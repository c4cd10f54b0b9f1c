#include "quillet/window/item_selection.h"

#include "quillet/store/todo_store.h"

ItemSelection& Selection() {
  static ItemSelection selection;
  return selection;
}

bool IsItemSelected() {
  const std::int16_t index = Selection().SelectedItemIndex;
  return index >= 0 && index < ItemCount();
}
