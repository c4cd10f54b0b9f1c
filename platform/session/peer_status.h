// What a sender asks of the process it talks to, under the session lock:
// whether it still lives (a dead one's slot, windows and files are cleaned
// away as it is found) and the module name it gave, for the lines on stderr
// that name a peer that fails.
#pragma once

#include <string>
#include <sys/types.h>

namespace session {

// True also when the lock cannot be had: nothing is known then, and a
// refusal on the peer's socket will still show its death.
bool PeerAlive(pid_t pid);

// "?" when the process is not listed or the lock cannot be had.
std::string ModuleOf(pid_t pid);

}  // namespace session
