// Where the companion keeps its files, and the lock that lets one copy run
// per user: shared by quillet-notify and by `quillet notify`, which ends it.
//
// The folder: $XDG_STATE_HOME/quillet when XDG_STATE_HOME is an absolute
// path (the base directory standard ignores a relative one), else
// $HOME/.local/state/quillet. It holds
//   notify-announced  the items announced today (announced_items.h)
//   notify.lock       the running copy's process id, locked (flock) by it
//                     for its whole run; an unlocked file is a stale one.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "quillet/command/data_folder.h"

inline constexpr const char* kAnnouncedFileName = "notify-announced";
inline constexpr const char* kCompanionLockName = "notify.lock";
inline constexpr const char* kCompanionProgram = "quillet-notify";

std::optional<std::string> CompanionStateFolder(const EnvironmentReader& environment);

// Takes the lock for this process and writes its id into the file: the
// open descriptor (kept, close-on-exec, until the process ends), or -1 when
// another copy holds it (its id in `holder`, 0 when unknown) or the file
// cannot be made (the reason in `error`).
int TakeCompanionLock(const std::string& folder, pid_t& holder, std::string& error);

// The id of the running copy, or nothing.
std::optional<pid_t> RunningCompanion(const std::string& folder);

// Asks the running copy to end (SIGTERM) and waits up to five seconds for
// it to go. True when none runs any more.
bool EndCompanion(const std::string& folder);
