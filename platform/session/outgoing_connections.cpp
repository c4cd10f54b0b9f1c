#include "platform/session/outgoing_connections.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <unistd.h>

#include "platform/session/answer_wait.h"
#include "platform/session/peer_status.h"
#include "platform/session/session_core.h"

namespace session {

namespace {

std::mutex g_keptMutex;
std::map<pid_t, ConnectionPtr> g_kept;  // by the process at the other end

// A connection to `pid`'s socket; nullptr when none could be made, with
// *full set when the process has every connection slot taken and its
// queue of new connections full.
ConnectionPtr Connect(pid_t pid, bool* full) {
  *full = false;
  Session* s = Current();
  if (!s) return nullptr;
  const std::string path = PeerFile(*s, pid, ".sock");
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return nullptr;
  int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  sockaddr_un address = SocketAddress(path);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !SameUserCredentials(fd)) {
    *full = errno == EAGAIN;  // a socket's backlog that is full
    close(fd);
    return nullptr;
  }
  return std::make_shared<Connection>(fd);
}

}  // namespace

ConnectionPtr ConnectionTo(pid_t pid) {
  {
    std::lock_guard guard(g_keptMutex);
    auto it = g_kept.find(pid);
    if (it != g_kept.end()) return it->second;
  }
  bool full = false;
  ConnectionPtr connection = Connect(pid, &full);
  if (!connection) {
    // Alive and listening, yet not taking connections: say so, rather than
    // leave the caller to guess at a process that is gone or hung.
    if (full)
      std::fprintf(stderr,
                   "platform: process %d (%s) takes no new connection now: its connections are all in use "
                   "and its queue of new ones is full; the message to it fails\n",
                   static_cast<int>(pid), ModuleOf(pid).c_str());
    PeerAlive(pid);  // a dead peer's leftovers are cleaned here
    return nullptr;
  }
  std::lock_guard guard(g_keptMutex);
  g_kept[pid] = connection;
  return connection;
}

void DropConnection(pid_t pid, const ConnectionPtr& connection) {
  std::lock_guard guard(g_keptMutex);
  auto it = g_kept.find(pid);
  if (it != g_kept.end() && it->second == connection) g_kept.erase(it);
}

long UnreadBytesTo(pid_t pid) {
  std::lock_guard guard(g_keptMutex);
  auto it = g_kept.find(pid);
  return it != g_kept.end() ? UnreadBytes(it->second->fd) : -1;
}

void CloseOutgoingConnections() {
  std::lock_guard guard(g_keptMutex);
  g_kept.clear();
}

}  // namespace session
