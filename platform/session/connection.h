// One socket between this process and another, as both directions of the
// messaging use it (outgoing_requests.h, incoming_listener.cpp): packets
// are written without blocking and read without waiting, so that a peer
// that stops reading or writing can never stop this process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>

#include "platform/session/packet.h"

namespace session {

// Packets one look at a connection takes at most: the rest stays in the
// kernel (the descriptor stays readable) for the next look, so that a
// flood cannot keep the window thread from its own work.
constexpr int kPacketsPerLook = 32;

// Owns the socket: it is closed when the last holder lets go.
struct Connection {
  explicit Connection(int f) : fd(f) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  int fd;
};
using ConnectionPtr = std::shared_ptr<Connection>;

enum class Written { Sent, Full, Broken };

// Writes one packet. Full: the peer is alive and has not read yet (its
// socket is full); Broken: the connection is gone.
Written Write(int fd, PacketKind kind, std::uint32_t serial, std::string_view body);

enum class Received { Packet, Dropped, Nothing, Closed };

// Takes one packet from a connection without waiting. A malformed one is
// Dropped (the connection stays usable); Nothing when none is waiting,
// Closed at end of file or error.
Received Receive(int fd, Packet* packet);

// The address of the socket file `path` (which must fit sun_path).
sockaddr_un SocketAddress(const std::string& path);

// The credentials of the process at the other end, when it runs as this
// user; nothing otherwise (or when the kernel does not say).
std::optional<ucred> SameUserCredentials(int fd);

}  // namespace session
