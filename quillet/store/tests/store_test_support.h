// Helpers for the store tests: fill the store and read it back.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "quillet/store/todo_store.h"

inline void FillStore(TodoStore& store, std::initializer_list<std::string> texts) {
  store.ResetStore();
  for (const std::string& text : texts) store.InsertItem(std::make_unique<TodoItem>(text));
}

inline std::vector<std::string> StoreTexts(const TodoStore& store) {
  std::vector<std::string> texts;
  for (int i = 0; i < store.ItemCount(); ++i) texts.emplace_back(store.ItemAt(i).Text());
  return texts;
}
