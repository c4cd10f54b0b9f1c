/*
 * Finds a group by scanning in order; the first name that SameName accepts wins.
 */
#include "platform/programs/progman/shell_state.h"

#include "platform/programs/progman/name_rules.h"

int FindGroup(const ShellState& state, std::string_view name) {
  for (size_t i = 0; i < state.groups.size(); ++i)
    if (SameName(state.groups[i].name, name)) return static_cast<int>(i);
  return -1;
}
