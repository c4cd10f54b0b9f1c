/*
 * Keeps the items in CompareTexts order, with SearchKey working out the positions for both
 * changes: InsertItem uses it to find the gap and refuse repeats, RemoveItem to find an item by
 * its text.
 */
#include "quillet/store/todo_store.h"

SearchResult TodoStore::SearchKey(std::string_view key) const {
  const auto& items = items_;
  SearchResult result;
  int low = 0;
  int high = static_cast<int>(items.size()) - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareTexts(items[static_cast<std::size_t>(middle)]->Text(), key);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (order == 0) {
        result.found = true;
        // This also ends the loop, since high is now middle - 1: a hit at 2 leaves low 2 and high
        // 1.
        low = middle;
      }
    }
  }
  result.position = static_cast<std::int16_t>(low);
  return result;
}

void TodoStore::InsertItem(std::unique_ptr<TodoItem> item) {
  if (!item || ItemCount() >= kStoreCapacity) return;
  const SearchResult place = SearchKey(item->Text());
  if (place.found) return;
  auto& items = items_;
  // Room for all 1000 pointers is taken at the first insert, so later ones never reallocate.
  if (items.capacity() < static_cast<std::size_t>(kStoreCapacity)) items.reserve(kStoreCapacity);
  items.insert(items.begin() + place.position, std::move(item));
}

std::unique_ptr<TodoItem> TodoStore::RemoveItem(const TodoItem& item) {
  const SearchResult place = SearchKey(item.Text());
  if (!place.found) return nullptr;
  auto& items = items_;
  // Ownership moves out first; erasing the position alone would destroy the item.
  std::unique_ptr<TodoItem> taken = std::move(items[static_cast<std::size_t>(place.position)]);
  items.erase(items.begin() + place.position);
  return taken;
}
