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
#include <string_view>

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

// The id of the running copy, or nothing. A lock held by a process that
// is not a live companion (one that is ending keeps the lock until its
// files close; one that is starting takes it before it writes its id over
// the last one's) is waited for, a few seconds at most, until it is free
// (nothing) or names a live companion; held all that time, its id.
std::optional<pid_t> RunningCompanion(const std::string& folder);

// Whether a line of /proc/PID/stat is a live companion's: the program's
// name, neither a zombie nor dead (state Z, X), nor ending (PF_EXITING in
// its flags).
bool StatIsLiveCompanion(std::string_view stat);

// Asks the running copy to end (SIGTERM) and waits up to five seconds for
// it to go. True when none runs any more.
bool EndCompanion(const std::string& folder);
