// The window messages this process posts, sends and broadcasts to the
// windows of other processes (the hooks of platform/user/remote_windows.h),
// and the wait rule for a reply that comes as a posted message.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/session/answer_wait.h"
#include "platform/session/messaging.h"
#include "platform/session/outgoing_connections.h"
#include "platform/session/outgoing_requests.h"
#include "platform/session/peer_status.h"
#include "platform/session/pointer_messages.h"
#include "platform/session/session_core.h"
#include "platform/session/window_handles.h"

namespace session {

bool PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LParamKindOf(message) != LParamKind::Number) return false;
  pid_t owner = RemoteOwner(hwnd, false);
  if (!owner) return false;
  MessageBody body{hwnd, message, wParam, 0, lParam};
  const Delivery delivery = WriteToProcess(owner, PacketKind::Post, false, BodyBytes(body));
  if (delivery.written == Written::Sent) return true;
  // What this process already posted fills the owner's socket: refused
  // until it has read some (a fresh connection would let a flood grow).
  if (delivery.written == Written::Full) return false;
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
  const pid_t owner = RemoteOwner(hwnd, false);
  const long unread = owner != 0 ? UnreadBytesTo(owner) : -1;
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
  MessageBody body{kBroadcastWindow, message, wParam, 0, lParam};
  const PacketKind kind = sent ? PacketKind::BroadcastSend : PacketKind::BroadcastPost;
  std::vector<Pending> pending;
  for (pid_t pid : peers) {
    // A process that does not listen has no windows; one whose socket is
    // full goes without.
    const Delivery delivery = WriteToProcess(pid, kind, sent, BodyBytes(body));
    if (delivery.written == Written::Sent && sent) pending.emplace_back(pid, delivery.connection, delivery.serial, message);
  }
  // Every process handles it at the same time; the call returns when all
  // have answered (or gone).
  AwaitReplies(pending);
}

}  // namespace session
