#include "platform/session/outgoing_requests.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <map>
#include <mutex>
#include <poll.h>

#include "platform/session/answer_wait.h"
#include "platform/session/messaging.h"
#include "platform/session/outgoing_connections.h"
#include "platform/session/peer_status.h"

namespace session {

namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting sender looks whether its peer still holds its lock, in
// case the peer is gone but its socket was not closed (a child process that
// inherited it, say). A closed socket is noticed at once.
constexpr int kLivenessCheckMs = 500;

std::atomic<std::uint32_t> g_nextSerial{1};

// What the waits of this process share, under g_matchMutex (waits nest: a
// request answered while waiting may send one of its own).
std::mutex g_matchMutex;
// The serials some wait is waiting for, each with the connection its
// request went by: a reply to any other serial (one that came after its
// wait gave up, or one never asked for), or one that comes by another
// connection (a peer guessing the serial of a request sent elsewhere), is
// dropped, not kept.
std::map<std::uint32_t, const Connection*> g_awaited;
// Replies read by a wait they did not belong to, kept for their own.
std::map<std::uint32_t, Packet> g_replies;

// Gives the requests of `pending` the replies another wait read for them.
void TakeStoredReplies(std::vector<Pending>& pending) {
  std::lock_guard guard(g_matchMutex);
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
    std::lock_guard guard(g_matchMutex);
    auto awaited = g_awaited.find(packet.serial);
    if (awaited != g_awaited.end() && awaited->second == connection.get())
      g_replies[packet.serial] = std::move(packet);
  }
  return true;
}

void ReportLeftUnread(const Pending& p, std::chrono::milliseconds patience) {
  char what[32] = "a request";
  if (p.message) std::snprintf(what, sizeof what, "message 0x%04X", p.message);
  std::fprintf(stderr,
               "platform: process %d (%s) has not read %s in %lld ms (stopped or hung?); "
               "counted as answered 0\n",
               static_cast<int>(p.pid), ModuleOf(p.pid).c_str(), what, static_cast<long long>(patience.count()));
}

// A look at the requests still waiting: a peer that died, one that left a
// request unread (with nothing else of this connection read either) for
// AnswerPatience(), and, past `late`, every one, are given up. A request
// the peer has taken is being answered and is waited for without limit.
void LookAtWaiting(std::vector<Pending>& pending, bool late) {
  const auto now = Clock::now();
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
    ReportLeftUnread(p, patience);
  }
}

// One AwaitReplies, in its steps. The serials are registered for as long
// as it runs, so that what another wait reads for them is kept; each turn
// takes those kept replies, looks at the requests now and then (a peer
// dead or stopped, the limit), waits for the connections of the requests
// still waiting and for what other processes send, and reads what came.
class ReplyWait {
 public:
  ReplyWait(std::vector<Pending>& pending, int limitMs)
      : pending_(pending),
        limitMs_(limitMs),
        start_(Clock::now()),
        deadline_(start_ + std::chrono::milliseconds(limitMs)),
        every_(std::min(std::chrono::milliseconds(kLivenessCheckMs), AnswerPatience())),
        nextLook_(start_ + every_) {
    Expect();
  }
  // A reply that comes after the wait is dropped: its serial is forgotten.
  ~ReplyWait() {
    std::lock_guard guard(g_matchMutex);
    for (const Pending& p : pending_) {
      g_awaited.erase(p.serial);
      g_replies.erase(p.serial);
    }
  }
  ReplyWait(const ReplyWait&) = delete;
  ReplyWait& operator=(const ReplyWait&) = delete;

  void Run() {
    for (;;) {
      TakeStoredReplies(pending_);
      LookIfDue();
      if (!WatchWaiting()) return;
      const int ready = poll(fds_.data(), fds_.size(), PollTimeout());
      if (ready < 0 && errno != EINTR) {
        GiveUpAll();
        return;
      }
      if (ready <= 0) continue;
      ReadReady();
      if (incoming_ >= 0 && fds_.back().revents) HandleIncomingSends();
    }
  }

 private:
  // The serials waited for, and the unread count each request starts from.
  void Expect() {
    std::lock_guard guard(g_matchMutex);
    for (Pending& p : pending_) {
      g_awaited[p.serial] = p.connection.get();
      p.progress = start_;
      p.unread = UnreadBytes(p.connection->fd);
    }
  }

  // Liveness and patience are looked at every_ (not at each packet: the
  // look takes the session lock); past the limit every request is given up.
  void LookIfDue() {
    const auto now = Clock::now();
    const bool late = limitMs_ >= 0 && now >= deadline_;
    if (!late && now < nextLook_) return;
    LookAtWaiting(pending_, late);
    nextLook_ = now + every_;
  }

  // The poll set: each connection that a request still waits on (once),
  // then this process's incoming descriptor. False when nothing waits.
  bool WatchWaiting() {
    fds_.clear();
    watched_.clear();
    for (const Pending& p : pending_) {
      if (p.done || std::find(watched_.begin(), watched_.end(), p.connection) != watched_.end()) continue;
      watched_.push_back(p.connection);
      fds_.push_back({p.connection->fd, POLLIN, 0});
    }
    if (watched_.empty()) return false;
    incoming_ = IncomingDescriptor();
    if (incoming_ >= 0) fds_.push_back({incoming_, POLLIN, 0});
    return true;
  }

  // Until the next look or the limit, whichever is first, and never longer
  // than a liveness check; one more millisecond, so that the wait does not
  // end just short of it and turn once more for nothing.
  int PollTimeout() const {
    auto until = nextLook_;
    if (limitMs_ >= 0) until = std::min(until, deadline_);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left + 1, 0, kLivenessCheckMs));
  }

  void ReadReady() {
    for (std::size_t i = 0; i < watched_.size(); ++i) {
      if (fds_[i].revents && !ReadReplies(watched_[i], pending_)) EndRequestsOn(watched_[i]);
    }
  }

  // A connection that ended fails the requests that went by it (a reply
  // another wait read first still counts), and is not kept.
  void EndRequestsOn(const ConnectionPtr& connection) {
    TakeStoredReplies(pending_);
    for (Pending& p : pending_) {
      if (p.connection != connection || p.done) continue;
      p.done = true;
      DropConnection(p.pid, p.connection);
    }
  }

  // poll itself failed: nothing can be waited for.
  void GiveUpAll() {
    for (Pending& p : pending_) p.done = true;
  }

  std::vector<Pending>& pending_;
  const int limitMs_;
  const Clock::time_point start_;
  const Clock::time_point deadline_;
  const std::chrono::milliseconds every_;
  Clock::time_point nextLook_;
  std::vector<pollfd> fds_;
  std::vector<ConnectionPtr> watched_;  // the connection of fds_[i]
  int incoming_ = -1;                   // the last of fds_, when >= 0
};

}  // namespace

Delivery WriteToProcess(pid_t pid, PacketKind kind, bool numbered, std::string_view body) {
  Delivery delivery;
  for (int attempt = 0; attempt < 2; ++attempt) {
    delivery.connection = ConnectionTo(pid);
    if (!delivery.connection) break;
    delivery.serial = numbered ? g_nextSerial++ : 0;
    delivery.written = Write(delivery.connection->fd, kind, delivery.serial, body);
    if (delivery.written != Written::Broken) break;
    DropConnection(pid, delivery.connection);
  }
  return delivery;
}

void AwaitReplies(std::vector<Pending>& pending, int limitMs) {
  ReplyWait wait(pending, limitMs);
  wait.Run();
}

bool Request(pid_t pid, PacketKind kind, std::string_view body, Packet* reply, int limitMs, std::uint16_t message) {
  // Full: the peer reads nothing, and the request is refused at once.
  const Delivery delivery = WriteToProcess(pid, kind, true, body);
  if (delivery.written != Written::Sent) return false;
  std::vector<Pending> pending{Pending(pid, delivery.connection, delivery.serial, message)};
  AwaitReplies(pending, limitMs);
  if (!pending[0].ok) return false;
  *reply = std::move(pending[0].reply);
  return true;
}

void ForgetAwaitedReplies() {
  std::lock_guard guard(g_matchMutex);
  g_replies.clear();
  g_awaited.clear();
}

}  // namespace session
