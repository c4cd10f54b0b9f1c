#include "quillet/store/todo_store.h"

#include <vector>

namespace {

// The store's positions, each owning its item. Each item keeps its own
// block, so references to an item stay valid while the positions around it
// move, and moving positions moves only pointers. The one accessor of the
// store's state; the vector is constant-initialised, so it is ready
// before any other start-up code runs.
std::vector<std::unique_ptr<TodoItem>>& Items() {
  static constinit std::vector<std::unique_ptr<TodoItem>> items;
  return items;
}

}  // namespace

void ResetStore() { Items().clear(); }

std::int16_t ItemCount() { return static_cast<std::int16_t>(Items().size()); }

const TodoItem& ItemAt(int index) { return *Items()[static_cast<std::size_t>(index)]; }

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
  items.insert(items.begin() + place.position, std::move(item));
}

std::unique_ptr<TodoItem> RemoveItem(const TodoItem& item) {
  const SearchResult place = SearchKey(item.Text());
  if (!place.found) return nullptr;
  auto& items = Items();
  std::unique_ptr<TodoItem> taken = std::move(items[static_cast<std::size_t>(place.position)]);
  items.erase(items.begin() + place.position);
  return taken;
}
