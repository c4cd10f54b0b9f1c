// What a packet from another process gets, on the window thread: a posted
// message is queued for the window layer; a request is answered at once,
// on the connection it came by, by a window procedure or the window layer.
// A request whose answer runs window procedures nests inside the one being
// answered when a procedure runs a modal loop; beyond kMaxNestedAnswers it
// is refused, so that no peer can pile up loops (and their stacks).
#pragma once

#include <sys/types.h>

#include "platform/session/messaging.h"
#include "platform/session/packet.h"

namespace session {

// `fd` is the connection the packet came by, `sender` the process at its
// other end. True when the packet was a request (it has been answered).
bool TakeIncomingPacket(const LocalWindows& windows, int fd, pid_t sender, const Packet& packet);

}  // namespace session
