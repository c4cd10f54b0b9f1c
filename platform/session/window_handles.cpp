// Window handles of the session: numbered in the shared table (one
// numbering with the global-memory blocks), each with the process that
// owns it.
#include "platform/session/window_handles.h"

#include <cstddef>
#include <unistd.h>

#include "platform/session/messaging.h"
#include "platform/session/packet.h"
#include "platform/session/session_core.h"

namespace session {

namespace {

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

}  // namespace

pid_t RemoteOwner(HWND hwnd, bool checkAlive) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcastWindow) return 0;
  HandleKind kind;
  pid_t owner = TableOwner(*s, hwnd, &kind);
  if (kind != HandleKind::Window || owner == s->pid || owner <= 0) return 0;
  if (!checkAlive) return owner;
  SessionLock lock(*s);
  return lock && CheckPeerAlive(*s, owner) ? owner : 0;
}

bool OwnWindow(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcastWindow) return false;
  HandleKind kind;
  return TableOwner(*s, hwnd, &kind) == s->pid && kind == HandleKind::Window;
}

HWND AllocateWindowHandle() {
  Session* s = Current();
  if (!s) return 0;
  SessionLock lock(*s);
  return lock ? AllocateHandle(*s, HandleKind::Window, 0, 0) : 0;
}

void ReleaseWindowHandle(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcastWindow) return;
  SessionLock lock(*s);
  if (!lock) return;
  const HandleEntry& e = s->table->handles[hwnd];
  if (e.kind == HandleKind::Window && e.ownerPid == s->pid) FreeHandle(*s, hwnd);
}

bool IsRemoteWindow(HWND hwnd) { return RemoteOwner(hwnd, true) != 0; }

pid_t WindowOwner(HWND hwnd) {
  Session* s = Current();
  if (!s || hwnd == 0 || hwnd == kBroadcastWindow) return 0;
  if (OwnWindow(hwnd)) return s->pid;
  return RemoteOwner(hwnd, true);
}

}  // namespace session
