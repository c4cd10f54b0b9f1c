// The item that edit and delete act on: a position of the store (-1 for
// none), and the list through which it was chosen. A position, not an
// item: refills leave it as it is, so after a change it may name another
// item; the dialog shows the item before anything happens to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/kernel/types.h"

inline constexpr WORD kNoListFocused = 0;
inline constexpr WORD kDueListFocused = 1;
inline constexpr WORD kDayListFocused = 2;

struct ItemSelection {
  std::int16_t SelectedItemIndex = -1;
  WORD FocusedList = kNoListFocused;
};

class TodoStore;

// True when SelectedItemIndex names an item of the store.
bool IsItemSelected(const ItemSelection& selection, const TodoStore& store);

// The selected item's text (nothing when none is selected), to find it
// again once the store has been read anew.
std::optional<std::string> SelectedItemText(const ItemSelection& selection, const TodoStore& store);
// Selects the item of that text at its position in the store as it is now;
// none when it is gone or none was selected.
void SelectItemAgain(ItemSelection& selection, const TodoStore& store, const std::optional<std::string>& text);
