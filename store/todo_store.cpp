#include "store/todo_store.h"

#include <vector>

// Each item keeps its own block, so references to an item stay valid while
// the positions around it move, and moving positions moves only pointers.
// Constant-initialised, so it is ready before any other start-up code runs.
constinit std::vector<TodoItem*> store_detail::items;

namespace {

std::vector<TodoItem*>& Items() { return store_detail::items; }

}  // namespace

void ResetStore() {
  for (TodoItem* item : Items()) delete item;
  Items().clear();
}

SearchResult SearchKey(std::string_view key) {
  const auto& items = Items();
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
        low = middle;
      }
    }
  }
  result.position = static_cast<std::int16_t>(low);
  return result;
}

void InsertItem(std::unique_ptr<TodoItem> item) {
  if (!item || ItemCount() >= kStoreCapacity) return;
  const SearchResult place = SearchKey(item->Text());
  if (place.found) return;
  auto& items = Items();
  if (items.capacity() < static_cast<std::size_t>(kStoreCapacity)) items.reserve(kStoreCapacity);
  items.insert(items.begin() + place.position, item.release());
}

std::unique_ptr<TodoItem> RemoveItem(const TodoItem& item) {
  const SearchResult place = SearchKey(item.Text());
  if (!place.found) return nullptr;
  auto& items = Items();
  std::unique_ptr<TodoItem> taken(items[static_cast<std::size_t>(place.position)]);
  items.erase(items.begin() + place.position);
  return taken;
}
