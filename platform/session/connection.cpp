#include "platform/session/connection.h"

#include <cerrno>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace session {

Connection::~Connection() { close(fd); }

Written Write(int fd, PacketKind kind, std::uint32_t serial, std::string_view body) {
  const std::string bytes = EncodePacket(kind, serial, body);
  // Never block: a peer that does not read its socket makes the call fail.
  const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n == static_cast<ssize_t>(bytes.size())) return Written::Sent;
  // A full socket stays: the peer is alive and has not read yet. Anything
  // else means the connection is gone.
  return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) ? Written::Full : Written::Broken;
}

Received Receive(int fd, Packet* packet) {
  static thread_local std::string buffer(kMaxPacket + 1, '\0');
  const ssize_t n = recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
  if (n < 0) {
    return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Received::Nothing : Received::Closed;
  }
  if (n == 0) {
    // End of file, or an empty packet (dropped like any malformed one).
    pollfd hangup{fd, POLLRDHUP, 0};
    if (poll(&hangup, 1, 0) != 0 && (hangup.revents & (POLLHUP | POLLRDHUP | POLLERR))) return Received::Closed;
    return Received::Dropped;
  }
  if (static_cast<std::size_t>(n) > kMaxPacket) return Received::Dropped;  // truncated
  auto decoded = DecodePacket(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  if (!decoded) return Received::Dropped;
  *packet = std::move(*decoded);
  return Received::Packet;
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}

std::optional<ucred> SameUserCredentials(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != geteuid()) return std::nullopt;
  return cred;
}

}  // namespace session
