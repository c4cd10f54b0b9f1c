// Carrying out the text of one execute request against the shell's state.
// The commands run in order on a copy; the request succeeds only when every
// command does, and only then is the copy the new state. The commands:
//   CreateGroup(name[,groupFile])   makes the group (an existing one of that
//                                   name is kept) and makes it the active group;
//                                   the group file of the original shell is
//                                   accepted and ignored
//   ShowGroup(name,showCommand)     makes an existing group active and asks
//                                   for the window to show it (1..8, ShowWindow's
//                                   numbers)
//   AddItem(commandLine[,caption[,iconPath[,iconIndex]]])
//                                   adds an item to the active group; an item
//                                   of the same caption is replaced
//   DeleteGroup(name[,commonGroup])  deletes the group with all its items;
//                                   the common-group flag (0 or 1) of the
//                                   original shell is accepted and ignored
//   DeleteItem(caption)             deletes the item of that caption from
//                                   the active group
// Names are checked by IsAcceptableName (name_rules.h) and command lines by
// ResolveItemProgram (item_program.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/programs/progman/shell_state.h"

struct ShowRequest {
  std::string group;
  int showCommand = 1;
};

struct ExecuteOutcome {
  bool ok = false;
  std::string error;                       // why the request failed
  ShellState state;                        // the new state when ok
  std::vector<std::string> changedGroups;  // groups created or given items, once each
  bool deleted = false;                    // a group or an item was deleted
  std::optional<ShowRequest> show;         // the last ShowGroup of the request
};

ExecuteOutcome RunExecuteRequest(const ShellState& before, std::string_view text);
