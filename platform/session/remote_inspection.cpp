// What spy asks of other processes: the processes of the session, the
// report of one's windows, and input played into one's window. These
// requests give up on a process whose window thread does not answer
// within kInspectionLimitMs, rather than hang the tool.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/session/messaging.h"
#include "platform/session/outgoing_requests.h"
#include "platform/session/session_core.h"
#include "platform/session/window_handles.h"

namespace session {

namespace {

// Sent messages, unlike these, wait as long as the receiver takes once it
// has taken them (answer_wait.h).
constexpr int kInspectionLimitMs = 5000;

}  // namespace

std::vector<PeerProcess> ListPeerProcesses() {
  std::vector<PeerProcess> result;
  Session* s = Current();
  if (!s) return result;
  SessionLock lock(*s);
  if (!lock) return result;
  for (pid_t pid : LivePeers(*s)) {
    for (const PeerSlot& slot : s->table->peers) {
      if (slot.pid == pid) result.push_back({pid, std::string(ModuleNameOf(slot))});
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
  return Request(owner, PacketKind::Input, BodyBytes(input), &reply, kInspectionLimitMs) && ReplyOf(reply).ok;
}

}  // namespace session
