#include "platform/session/messaging.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/session/answer_wait.h"
#include "platform/session/pointer_messages.h"
#include "platform/session/session_core.h"

namespace session {

namespace {

constexpr HWND kBroadcast = 0xFFFF;
// How often a waiting sender looks whether its peer still holds its lock, in
// case the peer is gone but its socket was not closed (a child process that
// inherited it, say). A closed socket is noticed at once.
constexpr int kLivenessCheckMs = 500;
// spy's requests (window list, input) give up on a process whose window
// thread is busy this long, rather than hang the tool; sent messages wait
// as long as the receiver takes once it has taken them (answer_wait.h).
constexpr int kInspectionLimitMs = 5000;
// Accepts one look makes at most, kept or closed for being one too many
// of their process: those closed at once do not count against
// kAcceptsPerLook, so that one process's surplus cannot fill the backlog.
constexpr int kAcceptAttemptsPerLook = 64;
// Packets one look at the incoming connections takes at most: the rest
// stays in the kernel (the descriptor stays readable) for the next look,
// so that a flood cannot keep the window thread from its own work.
constexpr int kPacketsPerLook = 32;
// Connections one look accepts at most.
constexpr int kAcceptsPerLook = 8;
// After a failed accept for want of descriptors, the listening socket is
// left alone this long instead of being looked at again at once.
constexpr long kAcceptPauseNs = 100'000'000;
// Ready descriptors one look takes from the epoll set (the others stay
// ready for the next).
constexpr int kEventsPerLook = 16;

struct Connection {
  explicit Connection(int f, pid_t p = 0) : fd(f), peer(p) {}
  ~Connection() { close(fd); }
  int fd;
  pid_t peer;  // the process at the other end
  // An incoming connection left out of the epoll set while its next packet
  // is a posted message and the posted queue has no room for it.
  bool paused = false;
  // Incoming: when it was accepted and when it last brought a packet (0:
  // never), on one counter; which idle connection a full table gives up
  // first. `shed`: given up, read only for what was already sent on it.
  std::uint64_t accepted = 0;
  std::uint64_t heard = 0;
  bool shed = false;
};
using ConnectionPtr = std::shared_ptr<Connection>;

// One request in flight, waiting for its reply.
struct Pending {
  Pending(pid_t p, ConnectionPtr c, std::uint32_t s, std::uint16_t m)
      : pid(p), connection(std::move(c)), serial(s), message(m) {}
  pid_t pid;
  ConnectionPtr connection;
  std::uint32_t serial;
  std::uint16_t message;  // the message sent (0: another request), for the report of a peer that hangs
  bool done = false;
  bool ok = false;
  Packet reply;
  // What the peer had left unread of this connection at the last look, and
  // when that last changed (or was found read).
  long unread = -1;
  std::chrono::steady_clock::time_point progress;
};

LocalWindows g_windows;
std::atomic<bool> g_started{false};
// The window thread's view of incoming traffic: one epoll set holding the
// listening socket, the accept-pause timer and every accepted connection.
int g_listenFd = -1;
int g_epollFd = -1;
int g_acceptPause = -1;  // timerfd
bool g_listenWatched = false;
bool g_acceptPaused = false;
std::unordered_map<int, ConnectionPtr> g_incoming;  // accepted connections by descriptor
std::vector<ConnectionPtr> g_paused;                // incoming ones waiting for room in the posted queue
int g_answerDepth = 0;                              // requests being answered inside one another
std::uint64_t g_incomingClock = 0;                  // orders acceptances and packets heard

std::mutex g_outgoingMutex;
std::map<pid_t, ConnectionPtr> g_outgoing;
std::map<std::uint32_t, Packet> g_replies;  // replies read by a wait they did not belong to
// The serials some wait is waiting for, each with the connection its
// request went by: a reply to any other serial (one that came after its
// wait gave up, or one never asked for), or one that comes by another
// connection (a peer guessing the serial of a request sent elsewhere), is
// dropped, not kept.
std::map<std::uint32_t, const Connection*> g_awaited;
std::atomic<std::uint32_t> g_nextSerial{1};

enum class Written { Sent, Full, Broken };

Written Write(int fd, PacketKind kind, std::uint32_t serial, std::string_view body) {
  const std::string bytes = EncodePacket(kind, serial, body);
  // Never block: a peer that does not read its socket makes the call fail.
  const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  if (n == static_cast<ssize_t>(bytes.size())) return Written::Sent;
  // A full socket stays: the peer is alive and has not read yet. Anything
  // else means the connection is gone.
  return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) ? Written::Full : Written::Broken;
}

// Whether the process at the other end runs as this user.
bool SameUser(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == geteuid();
}

// How many incoming connections are kept at once: a quarter of the
// descriptors this process may open, so that those of its own file
// operations are never all taken by peers. More wait in the backlog.
std::size_t ConnectionLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 256;
  return std::clamp<std::size_t>(static_cast<std::size_t>(limit.rlim_cur / 4), 2, 256);
}

sockaddr_un SocketAddress(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  return address;
}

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
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || !SameUser(fd)) {
    *full = errno == EAGAIN;  // a socket's backlog that is full
    close(fd);
    return nullptr;
  }
  return std::make_shared<Connection>(fd);
}

std::string ModuleOf(pid_t pid);

bool PeerAlive(pid_t pid);

ConnectionPtr ConnectionTo(pid_t pid) {
  {
    std::lock_guard guard(g_outgoingMutex);
    auto it = g_outgoing.find(pid);
    if (it != g_outgoing.end()) return it->second;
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
  std::lock_guard guard(g_outgoingMutex);
  g_outgoing[pid] = connection;
  return connection;
}

void DropConnection(pid_t pid, const ConnectionPtr& connection) {
  std::lock_guard guard(g_outgoingMutex);
  auto it = g_outgoing.find(pid);
  if (it != g_outgoing.end() && it->second == connection) g_outgoing.erase(it);
}

enum class Received { Packet, Dropped, Nothing, Closed };

// Takes one packet from a connection without waiting. A malformed one is
// Dropped (the connection stays usable); Nothing when none is waiting,
// Closed at end of file or error.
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

// The owner of a window of the session as the table has it, read without
// the lock: the entry is written under the lock, and a stale or torn answer
// only sends a message to a process that then refuses it (the receiver
// checks that the window is its own).
pid_t TableOwner(const Session& s, HWND hwnd, HandleKind* kind) {
  // Read from the file, not the mapping: a table that another program cuts
  // short, even between a size check and the read, gives a short read
  // here where a touch of the mapping would end this process (SIGBUS).
  HandleEntry e{};
  const off_t at = static_cast<off_t>(offsetof(SharedTable, handles) + sizeof(HandleEntry) * hwnd);
  if (s.tableFd < 0 || pread(s.tableFd, &e, sizeof e, at) != static_cast<ssize_t>(sizeof e)) {
    *kind = HandleKind::Free;
    return 0;
  }
  *kind = e.kind;
  return e.ownerPid;
}

// The owner of a window of the session, when it is another process. With
// `checkAlive` its lock is looked at too (and a dead owner cleaned away);
// without, a dead owner shows when its socket refuses the message.
pid_t RemoteOwner(HWND hwnd, bool checkAlive) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcast) return 0;
  HandleKind kind;
  pid_t owner = TableOwner(*s, hwnd, &kind);
  if (kind != HandleKind::Window || owner == s->pid || owner <= 0) return 0;
  if (!checkAlive) return owner;
  SessionLock lock(*s);
  return lock && CheckPeerAlive(*s, owner) ? owner : 0;
}

bool OwnWindow(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcast) return false;
  HandleKind kind;
  return TableOwner(*s, hwnd, &kind) == s->pid && kind == HandleKind::Window;
}

bool PeerAlive(pid_t pid) {
  Session* s = Current();
  if (!s) return false;
  SessionLock lock(*s);
  // Without the lock nothing is known; the peer counts as alive, as a
  // refusal on its socket will still show its death.
  return !lock || CheckPeerAlive(*s, pid);
}

void TakeStoredReplies(std::vector<Pending>& pending) {
  std::lock_guard guard(g_outgoingMutex);
  if (g_replies.empty()) return;
  for (Pending& p : pending) {
    if (p.done) continue;
    auto it = g_replies.find(p.serial);
    if (it == g_replies.end()) continue;
    p.reply = std::move(it->second);
    g_replies.erase(it);
    p.done = p.ok = true;
  }
}

// Reads the replies waiting on a connection this process opened, until one
// of `pending` got its own (a later one waits in the socket for the next
// look) or nothing is left. Replies of other waits are kept for them.
// False when the connection has ended.
bool ReadReplies(const ConnectionPtr& connection, std::vector<Pending>& pending) {
  for (int taken = 0; taken < kPacketsPerLook; ++taken) {
    Packet packet;
    switch (Receive(connection->fd, &packet)) {
      case Received::Nothing: return true;
      case Received::Closed: return false;
      case Received::Dropped: continue;
      case Received::Packet: break;
    }
    if (packet.kind != PacketKind::Reply) continue;
    for (Pending& p : pending) {
      if (p.done || p.serial != packet.serial || p.connection != connection) continue;
      p.reply = std::move(packet);
      p.done = p.ok = true;
      return true;
    }
    std::lock_guard guard(g_outgoingMutex);
    auto awaited = g_awaited.find(packet.serial);
    if (awaited != g_awaited.end() && awaited->second == connection.get())
      g_replies[packet.serial] = std::move(packet);
  }
  return true;
}

// The module name a process gave when it joined, for messages.
std::string ModuleOf(pid_t pid) {
  Session* s = Current();
  if (!s) return "?";
  SessionLock lock(*s);
  if (!lock) return "?";
  for (const PeerSlot& slot : s->table->peers) {
    if (slot.pid == pid) return std::string(slot.module, strnlen(slot.module, sizeof slot.module));
  }
  return "?";
}

// A look at the requests still waiting: a peer that died, one that left a
// request unread (with nothing else of this connection read either) for
// AnswerPatience(), and, past `late`, every one, are given up. A request
// the peer has taken is being answered and is waited for without limit.
void LookAtWaiting(std::vector<Pending>& pending, bool late) {
  const auto now = std::chrono::steady_clock::now();
  const auto patience = AnswerPatience();
  for (Pending& p : pending) {
    if (p.done) continue;
    if (late || !PeerAlive(p.pid)) {
      p.done = true;
      continue;
    }
    const long unread = UnreadBytes(p.connection->fd);
    if (unread <= 0 || unread != p.unread) {
      // Taken, or the peer read something of this connection: it answers.
      p.unread = unread;
      p.progress = now;
      continue;
    }
    if (now - p.progress < patience) continue;
    p.done = true;
    char what[32] = "a request";
    if (p.message) std::snprintf(what, sizeof what, "message 0x%04X", p.message);
    std::fprintf(stderr,
                 "platform: process %d (%s) has not read %s in %lld ms (stopped or hung?); "
                 "counted as answered 0\n",
                 static_cast<int>(p.pid), ModuleOf(p.pid).c_str(), what,
                 static_cast<long long>(patience.count()));
  }
}

// Waits until every request has its reply or has failed (or, with a limit,
// until `limitMs` passed), handling meanwhile the messages other processes
// send to this one. A reply that comes after its request was given up is
// dropped when it comes.
void AwaitReplies(std::vector<Pending>& pending, int limitMs = -1) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::milliseconds(limitMs);
  const auto every = std::min(std::chrono::milliseconds(kLivenessCheckMs), AnswerPatience());
  {
    std::lock_guard guard(g_outgoingMutex);
    for (Pending& p : pending) {
      g_awaited[p.serial] = p.connection.get();
      p.progress = start;
      p.unread = UnreadBytes(p.connection->fd);
    }
  }
  struct Forget {
    std::vector<Pending>& pending;
    ~Forget() {
      std::lock_guard guard(g_outgoingMutex);
      for (const Pending& p : pending) {
        g_awaited.erase(p.serial);
        g_replies.erase(p.serial);
      }
    }
  } forget{pending};
  auto nextLook = start + every;
  std::vector<pollfd> fds;
  std::vector<ConnectionPtr> watched;
  for (;;) {
    TakeStoredReplies(pending);
    const auto now = Clock::now();
    const bool late = limitMs >= 0 && now >= deadline;
    if (late || now >= nextLook) {
      LookAtWaiting(pending, late);
      nextLook = now + every;
    }
    fds.clear();
    watched.clear();
    for (const Pending& p : pending) {
      if (p.done || std::find(watched.begin(), watched.end(), p.connection) != watched.end()) continue;
      watched.push_back(p.connection);
      fds.push_back({p.connection->fd, POLLIN, 0});
    }
    if (watched.empty()) return;
    const int incoming = IncomingDescriptor();
    if (incoming >= 0) fds.push_back({incoming, POLLIN, 0});
    auto until = nextLook;
    if (limitMs >= 0) until = std::min(until, deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    const int wait = static_cast<int>(std::clamp<long long>(left + 1, 0, kLivenessCheckMs));
    int ready = poll(fds.data(), fds.size(), wait);
    if (ready < 0 && errno != EINTR) {
      for (Pending& p : pending) p.done = true;
      return;
    }
    if (ready <= 0) continue;
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (!fds[i].revents || ReadReplies(watched[i], pending)) continue;
      TakeStoredReplies(pending);
      for (Pending& p : pending) {
        if (p.connection != watched[i] || p.done) continue;
        p.done = true;
        DropConnection(p.pid, p.connection);
      }
    }
    if (incoming >= 0 && fds.back().revents) HandleIncomingSends();
  }
}

// Sends one request to a process and waits for its reply (at most `limitMs`
// when not -1). `message` names it in the report of a peer that hangs.
bool Request(pid_t pid, PacketKind kind, std::string_view body, Packet* reply, int limitMs = -1,
             std::uint16_t message = 0) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    ConnectionPtr connection = ConnectionTo(pid);
    if (!connection) return false;
    std::uint32_t serial = g_nextSerial++;
    switch (Write(connection->fd, kind, serial, body)) {
      case Written::Sent: break;
      case Written::Full: return false;  // the peer reads nothing: refused at once
      case Written::Broken:
        // A cached connection to a process that has gone: try a fresh one once.
        DropConnection(pid, connection);
        continue;
    }
    std::vector<Pending> pending{Pending(pid, connection, serial, message)};
    AwaitReplies(pending, limitMs);
    if (!pending[0].ok) return false;
    *reply = std::move(pending[0].reply);
    return true;
  }
  return false;
}

ReplyBody ReplyOf(const Packet& reply) { return BodyAs<ReplyBody>(reply.body); }

constexpr std::size_t kMaxReplyText = kMaxPacket - sizeof(PacketHeader) - sizeof(ReplyBody);

std::string EncodeReply(bool ok, LRESULT result, std::string_view text = {}) {
  ReplyBody body{static_cast<std::uint16_t>(ok ? 1 : 0), 0, result};
  std::string bytes(BodyBytes(body));
  bytes.append(text.substr(0, kMaxReplyText));
  return bytes;
}

// The part of a window report from byte `from` that one reply carries:
// whole lines, unless a single line is longer than a reply.
std::string_view ReportPiece(std::string_view report, std::size_t from) {
  std::string_view rest = report.substr(from);
  if (rest.size() <= kMaxReplyText) return rest;
  const std::size_t lineEnd = rest.substr(0, kMaxReplyText).rfind('\n');
  return rest.substr(0, lineEnd == std::string_view::npos ? kMaxReplyText : lineEnd + 1);
}

// Window thread: the answer to a request that came on an incoming
// connection, made by the window procedure or the window layer now.
void Answer(const Connection& connection, const Packet& packet) {
  std::string reply;
  // A request whose answer runs window procedures nests inside the one
  // being answered when a procedure runs a modal loop; beyond the bound it
  // is refused, so that no peer can pile up loops (and their stacks).
  const bool runsProcedures = packet.kind == PacketKind::Send || packet.kind == PacketKind::SendText ||
                              packet.kind == PacketKind::BroadcastSend;
  if (runsProcedures && g_answerDepth >= kMaxNestedAnswers) {
    Write(connection.fd, PacketKind::Reply, packet.serial, EncodeReply(false, 0));
    return;
  }
  struct Nesting {
    explicit Nesting(bool counted) : counted(counted) { g_answerDepth += counted; }
    ~Nesting() { g_answerDepth -= counted; }
    bool counted;
  } nesting(runsProcedures);
  switch (packet.kind) {
    case PacketKind::Send: {
      auto m = BodyAs<MessageBody>(packet.body);
      if (!OwnWindow(m.hwnd) || LParamKindOf(m.message) != LParamKind::Number) {
        reply = EncodeReply(false, 0);
        break;
      }
      reply = EncodeReply(true, g_windows.deliverSent(m.hwnd, m.message, m.wParam, m.lParam));
      break;
    }
    case PacketKind::SendText: {
      auto m = BodyAs<MessageBody>(packet.body);
      const LParamKind kind = LParamKindOf(m.message);
      const bool textIn = kind == LParamKind::TextIn;
      if (!OwnWindow(m.hwnd) || !g_windows.deliverSentText ||
          (kind != LParamKind::TextOut && !textIn) ||
          (!textIn && packet.body.size() != sizeof(MessageBody))) {
        reply = EncodeReply(false, 0);
        break;
      }
      std::string text = textIn ? packet.body.substr(sizeof(MessageBody)) : std::string();
      // What a reply can carry back is all a buffer here may hold.
      WPARAM wParam = m.wParam;
      if (!textIn) wParam = static_cast<WPARAM>(std::min<std::size_t>(wParam, kMaxReplyText));
      const LRESULT result = g_windows.deliverSentText(m.hwnd, m.message, wParam, text);
      reply = EncodeReply(true, result, textIn ? std::string_view() : std::string_view(text));
      break;
    }
    case PacketKind::BroadcastSend: {
      auto m = BodyAs<MessageBody>(packet.body);
      if (LParamKindOf(m.message) == LParamKind::Number)
        g_windows.deliverSent(kBroadcast, m.message, m.wParam, m.lParam);
      reply = EncodeReply(true, 0);
      break;
    }
    case PacketKind::ListWindows:
    case PacketKind::ListWindowsFrom: {
      if (!g_windows.describeWindows) {
        reply = EncodeReply(false, 0);
        break;
      }
      const std::string report = g_windows.describeWindows();
      const std::size_t from = packet.kind == PacketKind::ListWindows
                                   ? 0
                                   : std::min<std::size_t>(BodyAs<ListFromBody>(packet.body).offset, report.size());
      reply = EncodeReply(true, static_cast<LRESULT>(report.size()), ReportPiece(report, from));
      break;
    }
    case PacketKind::Input: {
      auto input = BodyAs<InputBody>(packet.body);
      bool ok = OwnWindow(input.hwnd) && g_windows.playInput && g_windows.playInput(input);
      reply = EncodeReply(ok, 0);
      break;
    }
    default:
      return;
  }
  // A sender whose socket is full, or gone, goes without: it is not reading.
  Write(connection.fd, PacketKind::Reply, packet.serial, reply);
}

// Window thread: a packet on a connection that another process opened.
// Posted messages are queued; requests are answered at once. True when it
// was a request.
bool Dispatch(const Connection& connection, const Packet& packet) {
  switch (packet.kind) {
    case PacketKind::Post: {
      auto m = BodyAs<MessageBody>(packet.body);
      // A pointer cannot be posted across: there is nothing to copy back.
      if (LParamKindOf(m.message) != LParamKind::Number) return false;
      if (OwnWindow(m.hwnd)) g_windows.queuePosted(m.hwnd, m.message, m.wParam, m.lParam, connection.peer);
      return false;
    }
    case PacketKind::BroadcastPost: {
      auto m = BodyAs<MessageBody>(packet.body);
      if (LParamKindOf(m.message) != LParamKind::Number) return false;
      g_windows.queuePosted(kBroadcast, m.message, m.wParam, m.lParam, connection.peer);
      return false;
    }
    case PacketKind::Send:
    case PacketKind::SendText:
    case PacketKind::BroadcastSend:
    case PacketKind::ListWindows:
    case PacketKind::ListWindowsFrom:
    case PacketKind::Input:
      Answer(connection, packet);
      return true;
    case PacketKind::Reply:
      return false;  // replies come only on connections this process opened
  }
  return false;
}

// The listening socket is in the epoll set unless a pause was asked for (a
// failed accept, or a full table with nothing to give up): a socket that
// stays readable would otherwise end every wait at once.
void WatchListeningSocket() {
  const bool wanted = !g_acceptPaused;
  if (wanted == g_listenWatched) return;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = g_listenFd;
  if (epoll_ctl(g_epollFd, wanted ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, g_listenFd, &event) == 0)
    g_listenWatched = wanted;
}

void PauseAccepting() {
  g_acceptPaused = true;
  itimerspec once{};
  once.it_value.tv_nsec = kAcceptPauseNs;
  timerfd_settime(g_acceptPause, 0, &once, nullptr);
  WatchListeningSocket();
}

void EndAcceptPause() {
  std::uint64_t expirations = 0;
  if (read(g_acceptPause, &expirations, sizeof expirations) < 0) {
  }
  g_acceptPaused = false;
  WatchListeningSocket();
}

// The process at the other end of a connection, when it runs as this
// user; 0 otherwise.
pid_t SameUserPeer(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0 || cred.uid != geteuid()) return 0;
  return cred.pid > 0 ? cred.pid : 0;
}

// Incoming connections kept (those given up and still being read out are
// not counted), from one process or (pid 0) from all.
std::size_t KeptConnections(pid_t pid = 0) {
  return static_cast<std::size_t>(std::count_if(g_incoming.begin(), g_incoming.end(), [pid](const auto& entry) {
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
ConnectionPtr IdleConnection() {
  ConnectionPtr idlest;
  auto age = [](const Connection& c) { return std::pair(c.heard != 0, c.heard != 0 ? c.heard : c.accepted); };
  for (const auto& [fd, connection] : g_incoming) {
    if (connection->shed || connection->paused || PacketWaiting(fd)) continue;
    if (!idlest || age(*connection) < age(*idlest)) idlest = connection;
  }
  return idlest;
}

void CloseIncoming(const ConnectionPtr& connection);

// Gives a connection up without losing what its sender wrote: the sender's
// next write fails (it connects afresh, as it does to a process that
// restarted), what was already written is still read and answered, and
// the connection closes once that is done.
void ShedConnection(const ConnectionPtr& connection) {
  shutdown(connection->fd, SHUT_RD);
  connection->shed = true;
  if (!PacketWaiting(connection->fd)) CloseIncoming(connection);
}

// Takes waiting connections within the bounds: at most kConnectionsPerPeer
// from one process, ConnectionLimit() in all. A full table makes room by
// giving up an idle connection, so that processes holding many (a fork
// loop) cannot lock out one that comes later to talk; a connection given
// up costs its sender only a fresh connect. When every connection is in
// use, the new ones wait in the backlog for a while.
void AcceptWaiting() {
  int kept = 0;
  for (int i = 0; i < kAcceptAttemptsPerLook && kept < kAcceptsPerLook && g_listenWatched; ++i) {
    ConnectionPtr room;
    if (KeptConnections() >= ConnectionLimit()) {
      room = IdleConnection();
      if (!room) {
        PauseAccepting();
        break;
      }
    }
    const int fd = accept4(g_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // No descriptor to be had: wait for one to be freed.
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseAccepting();
      break;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    // A process of another user is refused unread, and so is a connection
    // beyond the few one process may hold: one peer cannot take every slot.
    const pid_t peer = SameUserPeer(fd);
    if (!peer || KeptConnections(peer) >= kConnectionsPerPeer ||
        epoll_ctl(g_epollFd, EPOLL_CTL_ADD, fd, &event) != 0) {
      close(fd);
      continue;
    }
    if (room) ShedConnection(room);
    auto connection = std::make_shared<Connection>(fd, peer);
    connection->accepted = ++g_incomingClock;
    g_incoming[fd] = std::move(connection);
    ++kept;
  }
  WatchListeningSocket();
}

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
void PauseConnection(const ConnectionPtr& connection) {
  if (connection->paused) return;
  epoll_ctl(g_epollFd, EPOLL_CTL_DEL, connection->fd, nullptr);
  connection->paused = true;
  g_paused.push_back(connection);
}

void ResumeConnections() {
  for (auto it = g_paused.begin(); it != g_paused.end();) {
    const ConnectionPtr& connection = *it;
    if (!connection->paused) {
      it = g_paused.erase(it);
      continue;
    }
    if (PostsFull(connection->peer)) {
      ++it;
      continue;
    }
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = connection->fd;
    epoll_ctl(g_epollFd, EPOLL_CTL_ADD, connection->fd, &event);
    connection->paused = false;
    it = g_paused.erase(it);
  }
}

void CloseIncoming(const ConnectionPtr& connection) {
  auto it = g_incoming.find(connection->fd);
  if (it == g_incoming.end() || it->second != connection) return;  // already gone
  epoll_ctl(g_epollFd, EPOLL_CTL_DEL, connection->fd, nullptr);
  connection->paused = false;
  std::erase(g_paused, connection);
  g_incoming.erase(it);
  WatchListeningSocket();
}

// Takes what waits on one incoming connection, in the order it came, within
// `budget` packets: posted messages are queued and read on; after a request
// has been answered the connection waits for the next look (its sender
// waits for the answer, so usually nothing follows). False when the
// connection has ended.
bool ServiceConnection(const ConnectionPtr& connection, int& budget) {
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
    connection->heard = ++g_incomingClock;
    if (Dispatch(*connection, packet)) return true;
  }
  return true;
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
  g_listenFd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  g_epollFd = epoll_create1(EPOLL_CLOEXEC);
  g_acceptPause = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  auto fail = [] {
    for (int* fd : {&g_listenFd, &g_epollFd, &g_acceptPause}) {
      if (*fd >= 0) close(*fd);
      *fd = -1;
    }
    return false;
  };
  if (g_listenFd < 0 || g_epollFd < 0 || g_acceptPause < 0) return fail();
  epoll_event timer{};
  timer.events = EPOLLIN;
  timer.data.fd = g_acceptPause;
  if (epoll_ctl(g_epollFd, EPOLL_CTL_ADD, g_acceptPause, &timer) != 0) return fail();
  unlink(path.c_str());
  sockaddr_un address = SocketAddress(path);
  // Created unreachable for others; the folder is private anyway.
  mode_t old = umask(0177);
  bool bound = bind(g_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  umask(old);
  if (!bound || listen(g_listenFd, 64) != 0) return fail();
  g_listenWatched = g_acceptPaused = false;
  WatchListeningSocket();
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
  g_incoming.clear();
  g_paused.clear();
  close(g_listenFd);
  close(g_epollFd);
  close(g_acceptPause);
  g_listenFd = g_epollFd = g_acceptPause = -1;
  g_listenWatched = g_acceptPaused = false;
  if (Session* s = Current()) unlink(PeerFile(*s, s->pid, ".sock").c_str());
  std::lock_guard outgoing(g_outgoingMutex);
  g_outgoing.clear();
  g_replies.clear();
  g_awaited.clear();
}

int IncomingDescriptor() { return g_started ? g_epollFd : -1; }

HWND AllocateWindowHandle() {
  Session* s = Current();
  if (!s) return 0;
  SessionLock lock(*s);
  return lock ? AllocateHandle(*s, HandleKind::Window, 0, 0) : 0;
}

void ReleaseWindowHandle(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcast) return;
  SessionLock lock(*s);
  if (!lock) return;
  const HandleEntry& e = s->table->handles[hwnd];
  if (e.kind == HandleKind::Window && e.ownerPid == s->pid) FreeHandle(*s, hwnd);
}

bool IsRemoteWindow(HWND hwnd) { return RemoteOwner(hwnd, true) != 0; }

pid_t WindowOwner(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcast) return 0;
  if (OwnWindow(hwnd)) return s->pid;
  return RemoteOwner(hwnd, true);
}

bool PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LParamKindOf(message) != LParamKind::Number) return false;
  pid_t owner = RemoteOwner(hwnd, false);
  if (!owner) return false;
  MessageBody body{hwnd, message, wParam, 0, lParam};
  for (int attempt = 0; attempt < 2; ++attempt) {
    ConnectionPtr connection = ConnectionTo(owner);
    if (!connection) break;
    const Written written = Write(connection->fd, PacketKind::Post, 0, BodyBytes(body));
    if (written == Written::Sent) return true;
    // What this process already posted fills the owner's socket: refused
    // until it has read some (a fresh connection would let a flood grow).
    if (written == Written::Full) return false;
    DropConnection(owner, connection);
  }
  // A refused message is how a dead owner shows on the message path; look at
  // its lock now, so that its windows and files are cleaned away.
  PeerAlive(owner);
  return false;
}

bool SendRemoteText(HWND hwnd, UINT message, WPARAM wParam, const std::string* textIn,
                    std::string* textOut, LRESULT* result) {
  const LParamKind kind = LParamKindOf(message);
  if (kind != (textIn ? LParamKind::TextIn : LParamKind::TextOut)) return false;
  pid_t owner = RemoteOwner(hwnd, false);
  if (!owner) return false;
  MessageBody body{hwnd, message, wParam, 0, 0};
  std::string bytes(BodyBytes(body));
  if (textIn) {
    const std::size_t room = kMaxPacket - sizeof(PacketHeader) - bytes.size();
    if (textIn->size() > room) return false;
    bytes += *textIn;
  }
  Packet reply;
  if (!Request(owner, PacketKind::SendText, bytes, &reply, -1, message)) {
    PeerAlive(owner);
    return false;
  }
  ReplyBody answer = ReplyOf(reply);
  if (!answer.ok) return false;
  if (textOut) *textOut = reply.body.substr(sizeof(ReplyBody));
  if (result) *result = answer.result;
  return true;
}

bool SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (LParamKindOf(message)) {
    case LParamKind::Number: break;
    case LParamKind::TextOut: {
      std::string dropped;
      return SendRemoteText(hwnd, message, wParam, nullptr, &dropped, result);
    }
    default: return false;
  }
  pid_t owner = RemoteOwner(hwnd, false);
  if (!owner) return false;
  MessageBody body{hwnd, message, wParam, 0, lParam};
  Packet reply;
  if (!Request(owner, PacketKind::Send, BodyBytes(body), &reply, -1, message)) {
    PeerAlive(owner);  // cleans away an owner that died
    return false;
  }
  ReplyBody answer = ReplyOf(reply);
  if (!answer.ok) return false;
  if (result) *result = answer.result;
  return true;
}

bool PostLeftUnread(HWND hwnd, UINT message, PostedWait& wait) {
  const auto now = std::chrono::steady_clock::now();
  long unread = -1;
  const pid_t owner = RemoteOwner(hwnd, false);
  if (owner != 0) {
    std::lock_guard guard(g_outgoingMutex);
    auto it = g_outgoing.find(owner);
    if (it != g_outgoing.end()) unread = UnreadBytes(it->second->fd);
  }
  if (!wait.started || unread <= 0 || unread != wait.unread) {
    // The first look, all read, or some of it read since the last look.
    wait.started = true;
    wait.unread = unread;
    wait.progress = now;
    return false;
  }
  const auto patience = AnswerPatience();
  if (now - wait.progress < patience) return false;
  std::fprintf(stderr,
               "platform: process %d (%s) has not read message 0x%04X in %lld ms (stopped or hung?); "
               "its answer is not waited for\n",
               static_cast<int>(owner), ModuleOf(owner).c_str(), message, static_cast<long long>(patience.count()));
  return true;
}

void BroadcastRemote(bool sent, UINT message, WPARAM wParam, LPARAM lParam) {
  Session* s = Current();
  if (!s || LParamKindOf(message) != LParamKind::Number) return;
  std::vector<pid_t> peers;
  {
    SessionLock lock(*s);
    if (!lock) return;
    peers = ListedPeers(*s);
  }
  MessageBody body{kBroadcast, message, wParam, 0, lParam};
  std::vector<Pending> pending;
  for (pid_t pid : peers) {
    // A kept connection that the receiver has given up (or one to a process
    // gone) is broken: a fresh one is tried once.
    for (int attempt = 0; attempt < 2; ++attempt) {
      ConnectionPtr connection = ConnectionTo(pid);
      if (!connection) break;  // a process that does not listen has no windows
      std::uint32_t serial = sent ? g_nextSerial++ : 0;
      PacketKind kind = sent ? PacketKind::BroadcastSend : PacketKind::BroadcastPost;
      const Written written = Write(connection->fd, kind, serial, BodyBytes(body));
      if (written == Written::Broken) {
        DropConnection(pid, connection);
        continue;
      }
      if (written == Written::Sent && sent) pending.emplace_back(pid, connection, serial, message);
      break;
    }
  }
  // Every process handles it at the same time; the call returns when all
  // have answered (or gone).
  AwaitReplies(pending);
}

void HandleIncomingSends() {
  if (!g_started) return;
  const int epollFd = g_epollFd;
  ResumeConnections();
  epoll_event events[kEventsPerLook];
  const int ready = epoll_wait(epollFd, events, kEventsPerLook, 0);
  int budget = kPacketsPerLook;
  for (int i = 0; i < ready && budget > 0; ++i) {
    // A window procedure may have left the session meanwhile.
    if (!g_started || g_epollFd != epollFd) return;
    const int fd = events[i].data.fd;
    if (fd == g_listenFd) {
      AcceptWaiting();
    } else if (fd == g_acceptPause) {
      EndAcceptPause();
    } else if (auto it = g_incoming.find(fd); it != g_incoming.end()) {
      // Held here: a nested look may close the connection while its
      // request is being answered.
      const ConnectionPtr connection = it->second;
      if (!ServiceConnection(connection, budget) && g_started) CloseIncoming(connection);
    }
  }
}

std::vector<PeerProcess> ListPeerProcesses() {
  std::vector<PeerProcess> result;
  Session* s = Current();
  if (!s) return result;
  SessionLock lock(*s);
  if (!lock) return result;
  for (pid_t pid : LivePeers(*s)) {
    for (const PeerSlot& slot : s->table->peers) {
      if (slot.pid == pid) result.push_back({pid, slot.module});
    }
  }
  return result;
}

bool DescribeWindowsOf(pid_t pid, std::string* report) {
  // Pieces at most this many (some 4 MB): a report that keeps growing
  // while it is read ends somewhere.
  constexpr int kMostPieces = 64;
  report->clear();
  for (int piece = 0; piece < kMostPieces; ++piece) {
    Packet reply;
    const ListFromBody from{static_cast<std::uint32_t>(report->size())};
    const bool asked = piece == 0 ? Request(pid, PacketKind::ListWindows, {}, &reply, kInspectionLimitMs)
                                  : Request(pid, PacketKind::ListWindowsFrom, BodyBytes(from), &reply,
                                            kInspectionLimitMs);
    if (!asked || !ReplyOf(reply).ok) return piece > 0;
    const std::string_view text = std::string_view(reply.body).substr(sizeof(ReplyBody));
    report->append(text);
    // `result` is the whole report's length (0 from a process that sends
    // it in one piece).
    if (text.empty() || report->size() >= static_cast<std::size_t>(std::max<LRESULT>(ReplyOf(reply).result, 0)))
      return true;
  }
  return true;
}

bool PlayInputRemote(const InputBody& input) {
  pid_t owner = RemoteOwner(input.hwnd, true);
  if (!owner) return false;
  Packet reply;
  return Request(owner, PacketKind::Input, BodyBytes(input), &reply, kInspectionLimitMs) &&
         ReplyOf(reply).ok;
}

}  // namespace session
