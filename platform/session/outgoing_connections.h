// The connections this process opened to others: one kept per process, so
// that a round trip costs no connect. Any thread: the kept connections
// have a lock of their own.
#pragma once

#include <sys/types.h>

#include "platform/session/connection.h"

namespace session {

// The kept connection to `pid`, or a fresh one (then kept); nullptr when
// none could be made. A process that is alive and listening but takes no
// new connection (every slot in use, its backlog full) is named on stderr.
ConnectionPtr ConnectionTo(pid_t pid);

// Forgets `connection` as the one kept for `pid` (it broke); the next call
// connects afresh.
void DropConnection(pid_t pid, const ConnectionPtr& connection);

// What `pid` has left unread of the kept connection to it (UnreadBytes);
// -1 when none is kept.
long UnreadBytesTo(pid_t pid);

// Closes every kept connection (messaging stops).
void CloseOutgoingConnections();

}  // namespace session
