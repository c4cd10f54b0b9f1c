// TodoStore: the one sorted, duplicate-free collection of to-do items of the
// program, at most 1000, addressed by position. The store owns its items; an
// item leaves it only through RemoveItem.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "quillet/store/todo_item.h"

constexpr std::int16_t kStoreCapacity = 1000;

// Empties the store (start-up does this once, through LoadStore).
void ResetStore();

std::int16_t ItemCount();

// The item at `index`; the caller keeps 0 <= index < ItemCount().
const TodoItem& ItemAt(int index);

struct SearchResult {
  std::int16_t position = 0;  // the number of items that sort before the key
  bool found = false;         // an item equal to the key exists (at position)
};

SearchResult SearchKey(std::string_view key);

// Puts `item` at its place. An item whose text is already stored, or one
// offered to a full store, is not stored and is released.
void InsertItem(std::unique_ptr<TodoItem> item);

// Takes the stored item with the text of `item` out and hands it back;
// nothing (nullptr) when no such item is stored.
std::unique_ptr<TodoItem> RemoveItem(const TodoItem& item);

// The first item, in position order, for which `test` holds, or nullptr.
template <typename Test>
const TodoItem* FirstMatch(Test&& test) {
  const int count = ItemCount();
  for (int index = 0; index < count; ++index) {
    const TodoItem& item = ItemAt(index);
    if (test(item)) return &item;
  }
  return nullptr;
}
