// Helpers for the store tests: fill the store and read it back.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "quillet/store/todo_store.h"

inline void FillStore(std::initializer_list<std::string> texts) {
  ResetStore();
  for (const std::string& text : texts) InsertItem(std::make_unique<TodoItem>(text));
}

inline std::vector<std::string> StoreTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < ItemCount(); ++i) texts.emplace_back(ItemAt(i).Text());
  return texts;
}
