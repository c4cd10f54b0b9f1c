#include "platform/session/session_core.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/session/peer_record.h"
#include "platform/session/session.h"
#include "platform/session/session_dir.h"
#include "platform/session/table_fault_guard.h"

namespace session {

namespace {

std::recursive_mutex g_mutex;  // guards g_session and the lock depth
Session* g_session = nullptr;
std::string g_error;
bool g_exitHandlerInstalled = false;

// session.lock stays open between uses; it is reopened only when the file
// at the path is no longer the one held (the last process out unlinks it).
int g_lockFd = -1;
ino_t g_lockInode = 0;
dev_t g_lockDevice = 0;
int g_lockDepth = 0;
std::string g_lockDir;

std::string LockPath(const std::string& dir) { return dir + "/session.lock"; }
std::string TablePath(const std::string& dir) { return dir + "/table"; }

void CloseLockFile() {
  if (g_lockFd >= 0) close(g_lockFd);
  g_lockFd = -1;
}

// How long a call waits for the session lock held by another process.
std::chrono::milliseconds LockPatience() {
  if (const char* named = std::getenv("PLATFORM_SESSION_LOCK_WAIT_MS"); named && *named) {
    const long ms = std::strtol(named, nullptr, 10);
    if (ms > 0) return std::chrono::milliseconds(ms);
  }
  return std::chrono::milliseconds(5000);
}

// Takes the lock, waiting at most LockPatience(). False when it stayed held.
bool LockFolder(const std::string& dir) {
  const std::string path = LockPath(dir);
  if (dir != g_lockDir) {
    CloseLockFile();
    g_lockDir = dir;
  }
  for (;;) {
    if (g_lockFd < 0) {
      g_lockFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (g_lockFd < 0) {
        std::perror(path.c_str());
        std::abort();  // the folder passed its checks a moment ago
      }
      struct stat held {};
      fstat(g_lockFd, &held);
      g_lockInode = held.st_ino;
      g_lockDevice = held.st_dev;
    }
    const auto deadline = std::chrono::steady_clock::now() + LockPatience();
    while (flock(g_lockFd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (std::chrono::steady_clock::now() >= deadline) {
        std::fprintf(stderr,
                     "platform: %s stays held by another process (stopped or hung?); "
                     "a session call fails\n",
                     path.c_str());
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    struct stat named {};
    if (stat(path.c_str(), &named) == 0 && named.st_ino == g_lockInode &&
        named.st_dev == g_lockDevice)
      return true;
    CloseLockFile();
  }
}

bool IsDeadPeerLock(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT;
  bool dead = flock(fd, LOCK_EX | LOCK_NB) == 0;
  close(fd);
  return dead;
}

void RemoveFilesOf(Session& s, pid_t pid) {
  unlink(PeerFile(s, pid, ".sock").c_str());
  if (pid != s.pid) unlink(PeerFile(s, pid, ".lock").c_str());
}

// Frees the handles owned by the given processes (their windows and blocks).
// Only the pages of the handle array that hold taken entries are read: a
// look through all of it would make the whole megabyte resident in every
// process that notices a dead one.
void FreeHandlesOf(Session& s, const std::vector<pid_t>& owners) {
  for (int page = 0; page < kHandleCount / kHandlesPerPage; ++page) {
    if (s.table->takenInPage[page] == 0) continue;
    const int first = std::max<int>(page * kHandlesPerPage, kFirstHandle);
    const int last = std::min<int>((page + 1) * kHandlesPerPage - 1, kLastHandle);
    for (int h = first; h <= last; ++h) {
      const HandleEntry& e = s.table->handles[h];
      if (e.kind == HandleKind::Free) continue;
      for (pid_t owner : owners) {
        if (e.ownerPid == owner) {
          FreeHandle(s, static_cast<std::uint16_t>(h));
          break;
        }
      }
    }
  }
}

// The handles this process allocated that are still its own (another
// process may have freed one, and the number gone to someone else since:
// the owner and serial tell).
void FreeOwnHandles(Session& s) {
  const auto own = s.ownHandles;
  for (const auto& [handle, serial] : own) {
    const HandleEntry& e = s.table->handles[handle];
    if (e.kind != HandleKind::Free && e.ownerPid == s.pid && e.serial == serial) FreeHandle(s, handle);
  }
  s.ownHandles.clear();
}

// Whether the table lists `pid` as a process of the session.
bool Listed(const Session& s, pid_t pid) {
  for (const PeerSlot& slot : s.table->peers)
    if (slot.pid == pid) return true;
  return false;
}

// A process's handles are freed before its slot (here and on leaving), so
// a handle has an owner listed in the table even when a process dies in
// between; a pid that is not listed owns no handles.
void ForgetPeer(Session& s, pid_t pid) {
  for (PeerSlot& slot : s.table->peers) {
    if (slot.pid == pid) std::memset(&slot, 0, sizeof slot);
  }
  RemoveFilesOf(s, pid);
}

// Whether some process still holds its peer lock in the folder.
bool AnyLivePeer(const std::string& dir) {
  bool live = false;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      const bool peerLock = name.rfind("peer-", 0) == 0 && name.size() > 10 &&
                            name.compare(name.size() - 5, 5, ".lock") == 0;
      if (peerLock && !IsDeadPeerLock(dir + "/" + name)) live = true;
    }
    closedir(d);
  }
  return live;
}

// Under the lock: empties the table file and gives it the table's size.
bool StartTableAfresh(int fd) {
  return ftruncate(fd, 0) == 0 && ftruncate(fd, sizeof(SharedTable)) == 0;
}

void InitialiseTable(SharedTable& table) {
  table.magic = kTableMagic;
  table.version = kTableVersion;
  table.nextHandle = kFirstHandle;
  table.nextSerial = 1;
}

bool HasTableLayout(const SharedTable& table) {
  return table.magic == kTableMagic && table.version == kTableVersion;
}

// The first words of the table file (magic, version) as read from the file,
// without touching a mapping; zeros where the file ends before them.
void ReadTableHeader(int fd, std::uint32_t header[2]) {
  header[0] = header[1] = 0;
  if (pread(fd, header, 2 * sizeof(std::uint32_t), 0) < 0) header[0] = header[1] = 0;
}

// Whether a table file of `size` bytes whose header reads so is ours cut
// short by another program (zeros where the cut was, or our own header
// on a file too short), rather than a table of another version.
bool LooksCutShort(std::size_t size, const std::uint32_t header[2]) {
  if (size > sizeof(SharedTable)) return false;
  const bool zeroHeader = header[0] == 0 && header[1] == 0;
  const bool ourHeader = header[0] == kTableMagic && header[1] == kTableVersion;
  return zeroHeader || (ourHeader && size < sizeof(SharedTable));
}

// Under the lock. A table of another size or version is kept while a process
// that may use it lives (this one then runs alone); left over by processes
// that are gone, it is replaced. A table that another program cut short
// while processes live is mapped as it is and left to RepairTable. The mapping is
// guarded before its first touch: the file can be cut at any moment.
SharedTable* MapTable(const std::string& dir, int* tableFd, std::string* error) {
  const std::string path = TablePath(dir);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  struct stat info {};
  fstat(fd, &info);
  const auto size = static_cast<std::size_t>(info.st_size);
  std::uint32_t header[2];
  ReadTableHeader(fd, header);
  const bool ours = size == sizeof(SharedTable) && header[0] == kTableMagic && header[1] == kTableVersion;
  const bool cut = LooksCutShort(size, header);  // an empty file too
  bool fresh = false;
  if (!ours) {
    if (!AnyLivePeer(dir)) {
      if (!cut)
        std::fprintf(stderr, "platform: %s: replacing a session table of another version left behind\n",
                     path.c_str());
      fresh = true;
    } else if (!cut) {
      *error = path + ": not a session table of this version, and in use";
      close(fd);
      return nullptr;
    }
  }
  if (fresh && !StartTableAfresh(fd)) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  void* map = mmap(nullptr, sizeof(SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (map == MAP_FAILED) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  auto* table = static_cast<SharedTable*>(map);
  GuardTableMapping(table, sizeof(SharedTable), fd);
  if (fresh) InitialiseTable(*table);
  *tableFd = fd;
  return table;
}

// Under the lock: puts every live process back in the table's list, as its
// lock file records it (a process whose file holds no record gets a slot
// without module name or flags). A process listed and dead is left to
// LivePeers, which also frees its handles.
void RestorePeerList(const Session& s) {
  DIR* d = opendir(s.dir.c_str());
  if (!d) return;
  while (dirent* entry = readdir(d)) {
    const std::string name = entry->d_name;
    char* end = nullptr;
    if (name.rfind("peer-", 0) != 0) continue;
    const long pid = std::strtol(name.c_str() + 5, &end, 10);
    if (pid <= 0 || pid > INT_MAX || std::string(end) != ".lock") continue;
    const std::string path = s.dir + "/" + name;
    if (IsDeadPeerLock(path)) continue;
    PeerSlot record{};
    if (!ReadPeerRecord(path, static_cast<pid_t>(pid), &record)) record.pid = static_cast<pid_t>(pid);
    PeerSlot* place = nullptr;
    for (PeerSlot& slot : s.table->peers) {
      if (slot.pid == record.pid) place = &slot;
    }
    for (PeerSlot& slot : s.table->peers) {
      if (!place && slot.pid == 0) place = &slot;
    }
    if (place) *place = record;
  }
  closedir(d);
}

// Under the lock: a table file that another program cut short would end
// this process at its next touch of the missing part (SIGBUS). Its size is
// put back, and with it what the processes need: the header and the list of
// processes (from their lock files). The handles and atoms that were cut
// off are lost. Besides a short file, a cut shows as a header of zeros, a
// fault the guard mended since the last look, or this process missing from
// the list (`joining`: not listed yet).
void RepairTable(const Session& s, bool joining = false) {
  if (!s.table || s.tableFd < 0) return;
  const bool shortened = !TableIntact(s);
  if (shortened && ftruncate(s.tableFd, sizeof(SharedTable)) != 0) return;
  const bool mended = TakeTableMendedNotice();
  const bool headerLost = !HasTableLayout(*s.table);
  const bool slotLost = !joining && !Listed(s, s.pid);
  if (!shortened && !mended && !headerLost && !slotLost) return;
  std::fprintf(stderr, "platform: %s: the session table was cut short by another program; "
               "restoring it and its list of processes (handles and atoms cut off are lost)\n",
               TablePath(s.dir).c_str());
  if (headerLost) {
    // Zeros where the cut was; anything else there is not ours to keep.
    if (s.table->magic != 0 || s.table->version != 0) std::memset(s.table, 0, sizeof(SharedTable));
    InitialiseTable(*s.table);
  }
  if (s.table->nextSerial == 0) s.table->nextSerial = 1;
  RestorePeerList(s);
}

std::string ExecutableBaseName() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "unknown";
  std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(path.find_last_of('/') + 1);
}

Session* Join(const char* module) {
  std::string error;
  std::string dir = OpenSessionDirectory(&error);
  if (dir.empty()) {
    g_error = error;
    return nullptr;
  }
  auto* s = new Session;
  s->dir = dir;
  s->pid = getpid();
  s->module = module ? module : ExecutableBaseName();
  if (s->module.size() >= kModuleNameSize) s->module.resize(kModuleNameSize - 1);

  g_session = s;  // SessionLock below finds the folder here
  {
    SessionLock lock(*s);
    if (!lock) {
      g_session = nullptr;
      g_error = dir + ": the session lock stays held by another process";
      delete s;
      return nullptr;
    }
    s->table = MapTable(dir, &s->tableFd, &error);
    if (s->table) {
      RepairTable(*s, /*joining=*/true);
      const std::string lockPath = PeerFile(*s, s->pid, ".lock");
      s->peerLockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (s->peerLockFd < 0 || flock(s->peerLockFd, LOCK_EX | LOCK_NB) != 0) {
        error = lockPath + ": " + std::strerror(errno);
      }
    }
    if (!s->table || !error.empty()) {
      if (s->peerLockFd >= 0) close(s->peerLockFd);
      UnguardTableMapping();
      if (s->table) munmap(s->table, sizeof(SharedTable));
      if (s->tableFd >= 0) close(s->tableFd);
      g_session = nullptr;
      g_error = error;
      delete s;
      return nullptr;
    }
    // A process that died before with our pid left entries under it. Only
    // then are all 65,535 handles looked through (which would also make
    // the whole handle array resident).
    if (Listed(*s, s->pid)) {
      FreeHandlesOf(*s, {s->pid});
      ForgetPeer(*s, s->pid);
    }
    for (pid_t other : LivePeers(*s)) {
      for (const PeerSlot& slot : s->table->peers) {
        if (slot.pid == other && s->module == ModuleNameOf(slot) && !s->previousInstance)
          s->previousInstance = static_cast<std::uint16_t>(0x1000 + (&slot - s->table->peers));
      }
    }
    PeerSlot* free = nullptr;
    for (PeerSlot& slot : s->table->peers) {
      if (slot.pid == 0 && !free) free = &slot;
    }
    if (!free) {
      g_error = s->dir + ": the session has no room for another process";
    } else {
      free->pid = s->pid;
      std::snprintf(free->module, sizeof free->module, "%s", s->module.c_str());
      WritePeerRecord(s->peerLockFd, *free);
    }
  }
  if (!g_error.empty()) {
    // Joined nothing: give back the lock and the mapping.
    close(s->peerLockFd);
    unlink(PeerFile(*s, s->pid, ".lock").c_str());
    UnguardTableMapping();
    munmap(s->table, sizeof(SharedTable));
    close(s->tableFd);
    g_session = nullptr;
    delete s;
    return nullptr;
  }
  if (!g_exitHandlerInstalled) {
    g_exitHandlerInstalled = true;
    std::atexit([] { LeaveSession(); });
  }
  return s;
}

std::vector<void (*)()> g_leaveHandlers;

}  // namespace

void AddLeaveHandler(void (*handler)()) {
  std::lock_guard guard(g_mutex);
  g_leaveHandlers.push_back(handler);
}

Session* Current() {
  std::lock_guard guard(g_mutex);
  if (!g_session && g_error.empty()) return Join(nullptr);
  return g_session;
}

SessionLock::SessionLock(const Session& session) {
  g_mutex.lock();
  held_ = g_lockDepth > 0 || LockFolder(session.dir);
  if (!held_) return;
  if (g_lockDepth++ == 0) RepairTable(session);
}

SessionLock::~SessionLock() {
  if (held_ && --g_lockDepth == 0) flock(g_lockFd, LOCK_UN);
  g_mutex.unlock();
}

bool TableIntact(const Session& s) {
  struct stat info {};
  return s.tableFd >= 0 && fstat(s.tableFd, &info) == 0 &&
         static_cast<std::size_t>(info.st_size) >= sizeof(SharedTable);
}

std::string PeerFile(const Session& session, pid_t pid, const char* suffix) {
  return session.dir + "/peer-" + std::to_string(pid) + suffix;
}

std::string MemoryFile(const Session& session, std::uint16_t handle) {
  char name[16];
  std::snprintf(name, sizeof name, "/mem-%04X", handle);
  return session.dir + name;
}

bool CheckPeerAlive(Session& s, pid_t pid) {
  if (pid == s.pid) return true;
  if (pid <= 0) return false;
  if (!IsDeadPeerLock(PeerFile(s, pid, ".lock"))) return true;
  FreeHandlesOf(s, {pid});
  ForgetPeer(s, pid);
  return false;
}

std::vector<pid_t> LivePeers(Session& s) {
  std::vector<pid_t> live, dead;
  for (const PeerSlot& slot : s.table->peers) {
    if (slot.pid == 0 || slot.pid == s.pid) continue;
    if (IsDeadPeerLock(PeerFile(s, slot.pid, ".lock")))
      dead.push_back(slot.pid);
    else
      live.push_back(slot.pid);
  }
  if (!dead.empty()) {
    FreeHandlesOf(s, dead);
    for (pid_t pid : dead) ForgetPeer(s, pid);
  }
  return live;
}

std::vector<pid_t> ListedPeers(const Session& s) {
  std::vector<pid_t> listed;
  for (const PeerSlot& slot : s.table->peers) {
    if (slot.pid != 0 && slot.pid != s.pid) listed.push_back(slot.pid);
  }
  return listed;
}

std::uint16_t AllocateHandle(Session& s, HandleKind kind, std::uint16_t flags, std::uint32_t size) {
  SharedTable& t = *s.table;
  const int span = kLastHandle - kFirstHandle + 1;
  // Round robin, so that a freed number is not reused at once and a stale
  // handle kept by some process rarely names a new object.
  for (int i = 0; i < span; ++i) {
    std::uint32_t h = t.nextHandle;
    if (h < kFirstHandle || h > kLastHandle) h = kFirstHandle;
    t.nextHandle = h == kLastHandle ? kFirstHandle : h + 1;
    HandleEntry& e = t.handles[h];
    if (e.kind != HandleKind::Free) continue;
    e.ownerPid = s.pid;
    e.kind = kind;
    e.flags = flags;
    e.size = size;
    e.serial = t.nextSerial++;
    ++t.takenInPage[h / kHandlesPerPage];
    s.ownHandles[static_cast<std::uint16_t>(h)] = e.serial;
    return static_cast<std::uint16_t>(h);
  }
  return 0;
}

void FreeHandle(Session& s, std::uint16_t handle) {
  HandleEntry& e = s.table->handles[handle];
  if (e.ownerPid == s.pid) s.ownHandles.erase(handle);
  if (e.kind == HandleKind::SharedMemory) unlink(MemoryFile(s, handle).c_str());
  std::uint16_t& taken = s.table->takenInPage[handle / kHandlesPerPage];
  if (e.kind != HandleKind::Free && taken > 0) --taken;
  std::memset(&e, 0, sizeof e);
}

HandleEntry ReadHandle(const Session& s, std::uint16_t handle) {
  SessionLock lock(s);
  if (!lock) return HandleEntry{};
  return s.table->handles[handle];
}

}  // namespace session

using namespace session;

bool JoinSession(const char* module) {
  std::lock_guard guard(g_mutex);
  if (g_session) return true;
  g_error.clear();
  return Join(module) != nullptr;
}

void LeaveSession() {
  // The handlers stop threads that may themselves wait for the lock.
  std::vector<void (*)()> handlers;
  {
    std::lock_guard guard(g_mutex);
    if (!g_session) return;
    handlers = g_leaveHandlers;
  }
  for (auto handler : handlers) handler();
  std::lock_guard guard(g_mutex);
  Session* s = g_session;
  if (!s) return;
  {
    SessionLock lock(*s);
    // Without the lock the table stays as it is; the others clean up after
    // this process once its peer lock is free.
    if (lock) {
      FreeOwnHandles(*s);
      ForgetPeer(*s, s->pid);
      unlink(PeerFile(*s, s->pid, ".lock").c_str());
      // The lock files tell too: a table cut short meanwhile may list nobody.
      if (LivePeers(*s).empty() && !AnyLivePeer(s->dir)) {
        // The last one out: nothing of the session may stay behind.
        if (DIR* d = opendir(s->dir.c_str())) {
          while (dirent* entry = readdir(d)) {
            std::string name = entry->d_name;
            if (name.rfind("mem-", 0) == 0 || name.rfind("peer-", 0) == 0)
              unlink((s->dir + "/" + name).c_str());
          }
          closedir(d);
        }
        unlink(TablePath(s->dir).c_str());
        unlink(LockPath(s->dir).c_str());
      }
    }
    UnguardTableMapping();
    munmap(s->table, sizeof(SharedTable));
    s->table = nullptr;
    close(s->tableFd);
    s->tableFd = -1;
  }
  close(s->peerLockFd);
  g_session = nullptr;
  delete s;
}

HINSTANCE GetPreviousInstance() {
  Session* s = Current();
  return s ? s->previousInstance : 0;
}

std::string SessionDirectory() {
  Session* s = Current();
  return s ? s->dir : std::string();
}

std::string SessionError() {
  std::lock_guard guard(g_mutex);
  return g_error;
}
