// What the parts of the session layer share: the mapped table, the session
// lock, liveness of peers and the session-wide handle numbering.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/session/shared_table.h"

namespace session {

struct Session {
  std::string dir;
  SharedTable* table = nullptr;
  int tableFd = -1;     // the table's file, to notice it cut short
  int peerLockFd = -1;  // held (flock) for the life of the process
  pid_t pid = 0;
  std::string module;
  std::uint16_t previousInstance = 0;
  // The handles this process allocated and has not freed, with their
  // serials: leaving frees these instead of looking through all 65,535
  // entries (which would also make the whole handle array resident).
  std::map<std::uint16_t, std::uint32_t> ownHandles;
};

// The joined session, joining on first use; nullptr when unavailable.
Session* Current();

// Exclusive access to the shared table and the files of the session folder,
// across processes (flock on "session.lock") and threads. Nests.
// The wait for another process's hold is bounded (5 s, or
// PLATFORM_SESSION_LOCK_WAIT_MS): a process stopped while it holds the lock
// must not freeze every program of the session. When the wait gives up, a
// message goes to stderr and the lock tests false: the caller then fails
// without touching the table. A table that another program cut short is
// put back to its size (its lost part empty) before the lock is granted.
class SessionLock {
 public:
  explicit SessionLock(const Session& session);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;
  explicit operator bool() const { return held_; }

 private:
  bool held_ = false;
};

// True while the table file still has its full size (checked before the
// reads made without the lock).
bool TableIntact(const Session& session);

std::string PeerFile(const Session& session, pid_t pid, const char* suffix);
std::string MemoryFile(const Session& session, std::uint16_t handle);

// Under the lock. A process is alive while it holds the flock on its
// "peer-<pid>.lock"; a dead one's slot, handles and files are removed.
bool CheckPeerAlive(Session& session, pid_t pid);

// Under the lock: the other live processes of the session (dead ones cleaned).
std::vector<pid_t> LivePeers(Session& session);

// Under the lock: the other processes the table lists, unchecked (a dead one
// shows when its socket refuses a connection).
std::vector<pid_t> ListedPeers(const Session& session);

// Under the lock: a new session handle, or 0 when all are taken.
std::uint16_t AllocateHandle(Session& session, HandleKind kind, std::uint16_t flags,
                             std::uint32_t size);
// Under the lock: frees the entry (and a shared block's file).
void FreeHandle(Session& session, std::uint16_t handle);

// Called by LeaveSession before the process's files go (e.g. to stop
// listening on the socket).
void AddLeaveHandler(void (*handler)());

// A copy of an entry, taken under the lock.
HandleEntry ReadHandle(const Session& session, std::uint16_t handle);

}  // namespace session
