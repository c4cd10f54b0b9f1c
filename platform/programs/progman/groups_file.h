// The file in the shell's data folder that keeps its groups across runs:
// UTF-8 text, one record a line, fields separated by tabs (no field can hold
// a tab or a line break: execute requests refuse control characters).
//   platform-progman groups 1
//   group<TAB><name>
//   item<TAB><command line><TAB><caption><TAB><icon path><TAB><icon index>
// An item belongs to the group line above it.
//
//   kGroupsFileName   the file's name in the data folder
//   FormatGroups      the file's text for a state
//   ParseGroups       a state from the text; lines that break the rules are
//                     skipped and counted
#pragma once

#include <string>
#include <string_view>

#include "platform/programs/progman/shell_state.h"

inline constexpr const char* kGroupsFileName = "groups";

std::string FormatGroups(const ShellState& state);

// False when the text is not a groups file at all (wrong first line); then
// `state` is empty. `skippedLines` counts the lines that were not understood.
bool ParseGroups(std::string_view text, ShellState& state, int* skippedLines = nullptr);
