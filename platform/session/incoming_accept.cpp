// Accepting the connections other processes open to this one, within the
// bounds that keep one process (or a fork loop of them) from taking every
// connection of this one or from keeping its backlog full.
#include <algorithm>
#include <cerrno>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/session/incoming_listener.h"
#include "platform/session/messaging.h"

namespace session {

namespace {

// Accepts one look makes at most, kept or closed for being one too many
// of their process: those closed at once do not count against
// kAcceptsPerLook, so that one process's surplus cannot fill the backlog.
constexpr int kAcceptAttemptsPerLook = 64;
// Connections one look accepts at most.
constexpr int kAcceptsPerLook = 8;
// After a failed accept for want of descriptors, the listening socket is
// left alone this long instead of being looked at again at once.
constexpr long kAcceptPauseNs = 100'000'000;

// How many incoming connections are kept at once: a quarter of the
// descriptors this process may open, so that those of its own file
// operations are never all taken by peers. More wait in the backlog.
std::size_t ConnectionLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 4), 2, 256);
}

void PauseAccepting(Listener& listener) {
  listener.acceptPaused = true;
  itimerspec once{};
  once.it_value.tv_nsec = kAcceptPauseNs;
  timerfd_settime(listener.acceptPause, 0, &once, nullptr);
  WatchListeningSocket(listener);
}

// The process at the other end of a connection, when it runs as this
// user; 0 otherwise.
pid_t SameUserPeer(int fd) {
  const auto cred = SameUserCredentials(fd);
  return cred && cred->pid > 0 ? cred->pid : 0;
}

// Incoming connections kept (those given up and still being read out are
// not counted), from one process or (pid 0) from all.
std::size_t KeptConnections(const Listener& listener, pid_t pid = 0) {
  return static_cast<std::size_t>(
      std::count_if(listener.incoming.begin(), listener.incoming.end(), [pid](const auto& entry) {
        return !entry.second->shed && (pid == 0 || entry.second->peer == pid);
      }));
}

// Whether a packet waits on the connection (looked at, not taken).
bool PacketWaiting(int fd) {
  char first = 0;
  return recv(fd, &first, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
}

// The connection a full table gives up for a new one: one that has sent
// nothing, oldest first, else the one heard from least recently; never one
// with a packet waiting or held back for room in the posted queue. nullptr
// when every one is in use.
IncomingPtr IdleConnection(const Listener& listener) {
  IncomingPtr idlest;
  auto age = [](const IncomingConnection& c) {
    return std::pair(c.heard != 0, c.heard != 0 ? c.heard : c.accepted);
  };
  for (const auto& [fd, connection] : listener.incoming) {
    if (connection->shed || connection->paused || PacketWaiting(fd)) continue;
    if (!idlest || age(*connection) < age(*idlest)) idlest = connection;
  }
  return idlest;
}

// Gives a connection up without losing what its sender wrote: the sender's
// next write fails (it connects afresh, as it does to a process that
// restarted), what was already written is still read and answered, and
// the connection closes once that is done.
void ShedConnection(Listener& listener, const IncomingPtr& connection) {
  shutdown(connection->fd, SHUT_RD);
  connection->shed = true;
  if (!PacketWaiting(connection->fd)) CloseIncoming(listener, connection);
}

}  // namespace

void WatchListeningSocket(Listener& listener) {
  const bool wanted = !listener.acceptPaused;
  if (wanted == listener.listenWatched) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listener.listenFd;
  if (epoll_ctl(listener.epollFd, wanted ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, listener.listenFd, &event) == 0)
    listener.listenWatched = wanted;
}

void EndAcceptPause(Listener& listener) {
  std::uint64_t expirations = 0;
  if (read(listener.acceptPause, &expirations, sizeof expirations) < 0) {
  }
  listener.acceptPaused = false;
  WatchListeningSocket(listener);
}

void CloseIncoming(Listener& listener, const IncomingPtr& connection) {
  auto it = listener.incoming.find(connection->fd);
  if (it == listener.incoming.end() || it->second != connection) return;  // already gone
  epoll_ctl(listener.epollFd, EPOLL_CTL_DEL, connection->fd, nullptr);
  connection->paused = false;
  std::erase(listener.paused, connection);
  listener.incoming.erase(it);
  WatchListeningSocket(listener);
}

// A connection given up costs its sender only a fresh connect, so that
// processes holding many (a fork loop) cannot lock out one that comes
// later to talk.
void AcceptWaiting(Listener& listener) {
  int kept = 0;
  for (int i = 0; i < kAcceptAttemptsPerLook && kept < kAcceptsPerLook && listener.listenWatched; ++i) {
    IncomingPtr room;
    if (KeptConnections(listener) >= ConnectionLimit()) {
      room = IdleConnection(listener);
      if (!room) {
        PauseAccepting(listener);
        break;
      }
    }
    const int fd = accept4(listener.listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // No descriptor to be had: wait for one to be freed.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting(listener);
      break;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    // A process of another user is refused unread, and so is a connection
    // beyond the few one process may hold: one peer cannot take every slot.
    const pid_t peer = SameUserPeer(fd);
    if (!peer || KeptConnections(listener, peer) >= kConnectionsPerPeer ||
        epoll_ctl(listener.epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
      close(fd);
      continue;
    }
    if (room) ShedConnection(listener, room);
    auto connection = std::make_shared<IncomingConnection>(fd, peer);
    connection->accepted = ++listener.clock;
    listener.incoming[fd] = std::move(connection);
    ++kept;
  }
  WatchListeningSocket(listener);
}

}  // namespace session
