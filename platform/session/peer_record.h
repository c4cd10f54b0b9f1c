// A process's own slot of the session table, kept also in its
// "peer-<pid>.lock" file: the table is a file that another program of the
// user can cut short, and what was in it is then gone. The lock files are
// not touched by that, so a cut table gets its list of processes back from
// them (the previous-instance and shell lookups go on working).
#pragma once

#include <string>
#include <sys/types.h>

#include "platform/session/shared_table.h"

namespace session {

// Writes `slot` over the record in the process's own lock file.
bool WritePeerRecord(int lockFd, const PeerSlot& slot);

// The record of `pid` read from its lock file `path`: false when the file
// is not a regular file or holds no record of that pid.
bool ReadPeerRecord(const std::string& path, pid_t pid, PeerSlot* slot);

}  // namespace session
