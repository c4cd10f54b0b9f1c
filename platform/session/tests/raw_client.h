// A scripted peer for the tests across processes: raw packets written
// straight to a process's session socket, and the replies read back.
#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/session/packet.h"

// Raw packets written straight to a peer's socket.
class RawClient {
 public:
  // `nonBlocking`: a connect to a full backlog fails at once instead of
  // waiting for room.
  explicit RawClient(const std::string& path, bool nonBlocking = false) {
    fd_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  bool connected() const { return connected_; }
  void Send(const std::string& bytes) { send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool connected_ = false;
};

// The bodies of the next `count` replies on `fd` (fewer when none comes
// for 10 s).
inline std::vector<session::ReplyBody> ReadReplies(int fd, std::size_t count) {
  std::vector<session::ReplyBody> replies;
  std::string buffer(session::kMaxPacket, '\0');
  while (replies.size() < count) {
    pollfd wait{fd, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) break;
    const ssize_t n = recv(fd, buffer.data(), buffer.size(), 0);
    if (n <= 0) break;
    auto packet = session::DecodePacket(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
    if (packet && packet->kind == session::PacketKind::Reply)
      replies.push_back(session::BodyAs<session::ReplyBody>(packet->body));
  }
  return replies;
}
