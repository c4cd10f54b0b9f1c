// Whose a window of the session is, as both directions of the messaging
// ask it: a sender to find the process a message goes to, the receiver to
// refuse a message for a window that is not its own. The public calls
// (AllocateWindowHandle, ReleaseWindowHandle, IsRemoteWindow, WindowOwner)
// are declared in messaging.h.
#pragma once

#include <sys/types.h>

#include "platform/kernel/types.h"

namespace session {

// The owner of a window of the session, when it is another process (0: no
// session, not a window, or this process's own). With `checkAlive` its
// lock is looked at too (and a dead owner cleaned away); without, a dead
// owner shows when its socket refuses the message.
pid_t RemoteOwner(HWND hwnd, bool checkAlive);

// Whether the session's table has `hwnd` as a window of this process.
bool OwnWindow(HWND hwnd);

}  // namespace session
