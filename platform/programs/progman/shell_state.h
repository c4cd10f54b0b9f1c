// The shell's groups and the group that AddItem adds to, as one value that
// a request works on as a copy: a request that fails leaves the original
// untouched.
#pragma once

#include <string_view>
#include <vector>

#include "platform/programs/progman/program_group.h"

struct ShellState {
  std::vector<ProgramGroup> groups;
  int activeGroup = -1;  // index into groups; -1 before any group is created or shown
};

// The index of the group of that name (compared without regard to case), or -1.
int FindGroup(const ShellState& state, std::string_view name);

// The index of the item of that caption in the group (without regard to case), or -1.
int FindItem(const ProgramGroup& group, std::string_view caption);

// Removes the group at `index` with its items. The active group stays the
// same group; when it was this one there is none, so that a later AddItem
// or DeleteItem cannot act on a group nobody named.
void RemoveGroup(ShellState& state, int index);
