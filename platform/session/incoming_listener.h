// What the window thread keeps of the connections other processes opened
// to this one, shared by its two jobs: accepting them within the bounds
// (incoming_accept.cpp) and reading them (incoming_listener.cpp, which
// owns the one Listener and the public calls of messaging.h).
#pragma once

#include <cstdint>
#include <memory>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

#include "platform/session/connection.h"

namespace session {

struct IncomingConnection : Connection {
  IncomingConnection(int f, pid_t p) : Connection(f), peer(p) {}
  pid_t peer;  // the process at the other end
  // Left out of the epoll set while its next packet is a posted message
  // and the posted queue has no room for it.
  bool paused = false;
  // When it was accepted and when it last brought a packet (0: never), on
  // one counter; which idle connection a full table gives up first.
  std::uint64_t accepted = 0;
  std::uint64_t heard = 0;
  // Given up: read only for what was already sent on it.
  bool shed = false;
};
using IncomingPtr = std::shared_ptr<IncomingConnection>;

// The window thread's view of incoming traffic: one epoll set holding the
// listening socket, the accept-pause timer and every accepted connection.
struct Listener {
  int listenFd = -1;
  int epollFd = -1;
  int acceptPause = -1;  // timerfd
  bool listenWatched = false;
  bool acceptPaused = false;
  std::unordered_map<int, IncomingPtr> incoming;  // accepted connections by descriptor
  std::vector<IncomingPtr> paused;                // those waiting for room in the posted queue
  std::uint64_t clock = 0;                        // orders acceptances and packets heard
};

// The listening socket is in the epoll set unless a pause was asked for (a
// failed accept, or a full table with nothing to give up): a socket that
// stays readable would otherwise end every wait at once.
void WatchListeningSocket(Listener& listener);

// Takes waiting connections within the bounds: at most kConnectionsPerPeer
// from one process, a quarter of this process's descriptors (256 at most)
// in all. A full table makes room by giving up an idle connection; when
// every connection is in use, the new ones wait in the backlog for a
// while (the listening socket is left out of the wait).
void AcceptWaiting(Listener& listener);

// The accept-pause timer fired: the listening socket is watched again.
void EndAcceptPause(Listener& listener);

// Forgets a connection (it ended, or was given up and read out).
void CloseIncoming(Listener& listener, const IncomingPtr& connection);

}  // namespace session
