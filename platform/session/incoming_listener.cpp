// The listening side of this process, on the window thread: its socket
// and epoll set made and closed, and each look at what waits there, which
// reads each connection within a budget and leaves one unread while its
// sender's posted messages have no room. Accepting is incoming_accept.cpp's;
// what each packet gets is incoming_answers.h's.
#include <atomic>
#include <cstdint>
#include <sys/epoll.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/session/incoming_answers.h"
#include "platform/session/incoming_listener.h"
#include "platform/session/messaging.h"
#include "platform/session/outgoing_connections.h"
#include "platform/session/outgoing_requests.h"
#include "platform/session/session_core.h"

namespace session {

namespace {

// Ready descriptors one look takes from the epoll set (the others stay
// ready for the next).
constexpr int kEventsPerLook = 16;

LocalWindows g_windows;
std::atomic<bool> g_started{false};
Listener g_listener;

// Whether the posted queue has no room for another message from `sender`.
bool PostsFull(pid_t sender) {
  if (!g_windows.postsWaiting) return false;
  return g_windows.postsWaiting(0) >= kPostsWaitingInAll || g_windows.postsWaiting(sender) >= kPostsWaitingPerSender;
}

// Whether the next packet waiting on a connection is a posted message (it
// is looked at, not taken).
bool NextIsPost(int fd) {
  PacketHeader header{};
  if (recv(fd, &header, sizeof header, MSG_PEEK | MSG_DONTWAIT) != static_cast<ssize_t>(sizeof header))
    return false;  // nothing, or what Receive drops or ends on
  return header.kind == static_cast<std::uint16_t>(PacketKind::Post) ||
         header.kind == static_cast<std::uint16_t>(PacketKind::BroadcastPost);
}

// Leaves a connection unread (out of the epoll set) until its sender's
// posted messages have room: meanwhile its socket fills and the sender's
// PostRemote fails.
void PauseConnection(const IncomingPtr& connection) {
  if (connection->paused) return;
  epoll_ctl(g_listener.epollFd, EPOLL_CTL_DEL, connection->fd, nullptr);
  connection->paused = true;
  g_listener.paused.push_back(connection);
}

void ResumeConnections() {
  auto& paused = g_listener.paused;
  for (auto it = paused.begin(); it != paused.end();) {
    const IncomingPtr& connection = *it;
    if (!connection->paused) {
      it = paused.erase(it);
      continue;
    }
    if (PostsFull(connection->peer)) {
      ++it;
      continue;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = connection->fd;
    epoll_ctl(g_listener.epollFd, EPOLL_CTL_ADD, connection->fd, &event);
    connection->paused = false;
    it = paused.erase(it);
  }
}

// Takes what waits on one incoming connection, in the order it came, within
// `budget` packets: posted messages are queued and read on; after a request
// has been answered the connection waits for the next look (its sender
// waits for the answer, so usually nothing follows). False when the
// connection has ended.
bool ServiceConnection(const IncomingPtr& connection, int& budget) {
  while (budget > 0) {
    if (PostsFull(connection->peer) && NextIsPost(connection->fd)) {
      PauseConnection(connection);
      return true;
    }
    --budget;
    Packet packet;
    switch (Receive(connection->fd, &packet)) {
      case Received::Nothing: return true;
      case Received::Closed: return false;
      case Received::Dropped: continue;
      case Received::Packet: break;
    }
    connection->heard = ++g_listener.clock;
    if (TakeIncomingPacket(g_windows, connection->fd, connection->peer, packet)) return true;
  }
  return true;
}

void CloseListenerDescriptors() {
  for (int* fd : {&g_listener.listenFd, &g_listener.epollFd, &g_listener.acceptPause}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

void StopOnLeave() { StopMessaging(); }

}  // namespace

bool StartMessaging(const LocalWindows& windows) {
  if (g_started) return true;
  Session* s = Current();
  if (!s) return false;
  const std::string path = PeerFile(*s, s->pid, ".sock");
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return false;
  g_windows = windows;
  Listener& l = g_listener;
  l.listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  l.epollFd = epoll_create1(EPOLL_CLOEXEC);
  l.acceptPause = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  auto fail = [] {
    CloseListenerDescriptors();
    return false;
  };
  if (l.listenFd < 0 || l.epollFd < 0 || l.acceptPause < 0) return fail();
  epoll_event timer{};
  timer.events = EPOLLIN;
  timer.data.fd = l.acceptPause;
  if (epoll_ctl(l.epollFd, EPOLL_CTL_ADD, l.acceptPause, &timer) != 0) return fail();
  unlink(path.c_str());
  sockaddr_un address = SocketAddress(path);
  // Created unreachable for others; the folder is private anyway.
  mode_t old = umask(0177);
  bool bound = bind(l.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(old);
  if (!bound || listen(l.listenFd, 64) != 0) return fail();
  l.listenWatched = l.acceptPaused = false;
  WatchListeningSocket(l);
  g_started = true;
  static bool registered = false;
  if (!registered) {
    registered = true;
    AddLeaveHandler(StopOnLeave);
  }
  return true;
}

void StopMessaging() {
  if (!g_started) return;
  g_started = false;
  g_listener.incoming.clear();
  g_listener.paused.clear();
  CloseListenerDescriptors();
  g_listener.listenWatched = g_listener.acceptPaused = false;
  if (Session* s = Current()) unlink(PeerFile(*s, s->pid, ".sock").c_str());
  // The connections this process opened, and the replies it kept, go too.
  CloseOutgoingConnections();
  ForgetAwaitedReplies();
}

int IncomingDescriptor() { return g_started ? g_listener.epollFd : -1; }

void HandleIncomingSends() {
  if (!g_started) return;
  const int epollFd = g_listener.epollFd;
  ResumeConnections();
  epoll_event events[kEventsPerLook];
  const int ready = epoll_wait(epollFd, events, kEventsPerLook, 0);
  int budget = kPacketsPerLook;
  for (int i = 0; i < ready && budget > 0; ++i) {
    // A window procedure may have left the session meanwhile.
    if (!g_started || g_listener.epollFd != epollFd) return;
    const int fd = events[i].data.fd;
    if (fd == g_listener.listenFd) {
      AcceptWaiting(g_listener);
    } else if (fd == g_listener.acceptPause) {
      EndAcceptPause(g_listener);
    } else if (auto it = g_listener.incoming.find(fd); it != g_listener.incoming.end()) {
      // Held here: a nested look may close the connection while its
      // request is being answered.
      const IncomingPtr connection = it->second;
      if (!ServiceConnection(connection, budget) && g_started) CloseIncoming(g_listener, connection);
    }
  }
}

}  // namespace session
