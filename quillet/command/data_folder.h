// Where the reminder's data lives, for every entry of the `quillet` command
// (starting the window and each subcommand alike), in this order:
//   1. QUILLET_DIR, taken literally when set and not empty (a folder named
//      "-" is that folder, not the previous one);
//   2. the current folder, when its todo.db reads as a reminder file
//      (quillet/store/reminder_file_check.h): another program's todo.db,
//      a common name, is never taken on its name alone;
//   3. $XDG_DATA_HOME/quillet when XDG_DATA_HOME is an absolute path (the
//      base directory standard ignores a relative one);
//   4. $HOME/.local/share/quillet.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Reads an environment variable (nullptr when unset); tests give their own.
using EnvironmentReader = std::function<const char*(const char*)>;

// The folder, or nothing when none can be named (no HOME either).
// `currentFolderHoldsReminderFile` is rule 2's test on the current folder.
std::optional<std::string> ChooseDataFolder(const EnvironmentReader& environment,
                                            bool currentFolderHoldsReminderFile);

// Rule 2's test: ./todo.db exists and reads as a reminder file.
bool CurrentFolderHoldsReminderFile();
