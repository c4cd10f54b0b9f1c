// TodoStore: the sorted, duplicate-free collection of to-do items, at most
// 1000, addressed by position. The program keeps one for its whole run (in
// the reminder's run state). The store owns its items; an
// item leaves it only through RemoveItem.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "quillet/store/todo_item.h"

constexpr std::int16_t kStoreCapacity = 1000;

struct SearchResult {
  std::int16_t position = 0;  // the number of items that sort before the key
  bool found = false;         // an item equal to the key exists (at position)
};

class TodoStore {
 public:
  // An empty store (start-up fills it once, through LoadStore).
  TodoStore() = default;
  TodoStore(const TodoStore&) = delete;
  TodoStore& operator=(const TodoStore&) = delete;

  // Empties the store.
  void ResetStore() { items_.clear(); }

  std::int16_t ItemCount() const { return static_cast<std::int16_t>(items_.size()); }

  // The item at `index`; the caller keeps 0 <= index < ItemCount().
  const TodoItem& ItemAt(int index) const { return *items_[static_cast<std::size_t>(index)]; }

  SearchResult SearchKey(std::string_view key) const;

  // Puts `item` at its place. An item whose text is already stored, or one
  // offered to a full store, is not stored and is released.
  void InsertItem(std::unique_ptr<TodoItem> item);

  // Takes the stored item with the text of `item` out and hands it back;
  // nothing (nullptr) when no such item is stored.
  std::unique_ptr<TodoItem> RemoveItem(const TodoItem& item);

  // The first item, in position order, for which `test` holds, or nullptr.
  template <typename Test>
  const TodoItem* FirstMatch(Test&& test) const {
    const int count = ItemCount();
    for (int index = 0; index < count; ++index) {
      const TodoItem& item = ItemAt(index);
      if (test(item)) return &item;
    }
    return nullptr;
  }

 private:
  // The store's positions, each owning its item. Each item keeps its own
  // block, so references to an item stay valid while the positions around
  // it move, and moving positions moves only pointers.
  std::vector<std::unique_ptr<TodoItem>> items_;
};
