/*
 * Both lookups scan in order and return the first match. RemoveGroup also repairs activeGroup,
 * since erasing shifts the later groups down.
 */
#include "platform/programs/progman/shell_state.h"

#include "platform/programs/progman/name_rules.h"

int FindGroup(const ShellState& state, std::string_view name) {
  for (size_t i = 0; i < state.groups.size(); ++i)
    if (SameName(state.groups[i].name, name)) return static_cast<int>(i);
  return -1;
}

int FindItem(const ProgramGroup& group, std::string_view caption) {
  for (size_t i = 0; i < group.items.size(); ++i)
    if (SameName(group.items[i].caption, caption)) return static_cast<int>(i);
  return -1;
}

void RemoveGroup(ShellState& state, int index) {
  if (index < 0 || index >= static_cast<int>(state.groups.size())) return;
  state.groups.erase(state.groups.begin() + index);
  // With activeGroup 2, removing index 0 gives 1 and removing index 2 gives -1.
  if (state.activeGroup == index)
    state.activeGroup = -1;
  else if (state.activeGroup > index)
    --state.activeGroup;
}
