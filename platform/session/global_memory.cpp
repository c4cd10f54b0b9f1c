#include "platform/session/global_memory.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/session/session_core.h"

using namespace session;

namespace {

// What this process keeps of a block: the bytes of a private block, or the
// mapping of a shared one while it is locked.
struct LocalBlock {
  std::vector<char> bytes;      // private blocks
  void* mapped = nullptr;       // shared blocks, while locked
  std::size_t mappedSize = 0;
  int mappedFd = -1;            // held with a shared flock while mapped, so
                                // that no other process shrinks the file
  std::uint32_t serial = 0;     // of the shared block that is mapped
  int locks = 0;
};

std::recursive_mutex g_mutex;
std::map<HGLOBAL, LocalBlock> g_blocks;

// Handles when there is no session: private blocks only.
std::map<HGLOBAL, HandleEntry> g_unsharedEntries;
HGLOBAL g_nextUnshared = kFirstHandle;

bool IsMemory(const HandleEntry& e) {
  return e.kind == HandleKind::PrivateMemory || e.kind == HandleKind::SharedMemory;
}

// The entry of a block this process may use (shared, or private and ours).
bool Lookup(HGLOBAL h, HandleEntry* entry) {
  if (h == 0) return false;
  if (Session* s = Current()) {
    *entry = ReadHandle(*s, h);
    if (!IsMemory(*entry)) return false;
    return entry->kind == HandleKind::SharedMemory || entry->ownerPid == s->pid;
  }
  auto it = g_unsharedEntries.find(h);
  if (it == g_unsharedEntries.end()) return false;
  *entry = it->second;
  return true;
}

void Unmap(LocalBlock& block) {
  if (block.mapped) munmap(block.mapped, block.mappedSize);
  if (block.mappedFd >= 0) close(block.mappedFd);  // ends its shared flock
  block.mapped = nullptr;
  block.mappedSize = 0;
  block.mappedFd = -1;
}

bool CreateSharedFile(Session& s, HGLOBAL h, DWORD bytes) {
  const std::string path = MemoryFile(s, h);
  unlink(path.c_str());  // a leftover of a process that died holding this number
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  bool ok = ftruncate(fd, bytes) == 0;
  close(fd);
  if (!ok) unlink(path.c_str());
  return ok;
}

HGLOBAL AllocateUnshared(UINT flags, DWORD bytes) {
  for (int i = 0; i < kHandleCount; ++i) {
    HGLOBAL h = g_nextUnshared;
    g_nextUnshared = h >= kLastHandle ? kFirstHandle : h + 1;
    if (g_unsharedEntries.count(h)) continue;
    g_unsharedEntries[h] = HandleEntry{0, HandleKind::PrivateMemory, 0, flags, bytes, 0};
    return h;
  }
  return 0;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  if (bytes > kGlobalMaxBlock) return 0;
  std::lock_guard guard(g_mutex);
  HGLOBAL h = 0;
  Session* s = Current();
  if (s) {
    SessionLock lock(*s);
    if (!lock) return 0;
    const bool shared = (flags & GMEM_DDESHARE) != 0;
    h = AllocateHandle(*s, shared ? HandleKind::SharedMemory : HandleKind::PrivateMemory,
                       flags, bytes);
    if (!h) return 0;
    if (shared) {
      if (!CreateSharedFile(*s, h, bytes)) {
        FreeHandle(*s, h);
        return 0;
      }
      g_blocks.erase(h);
      return h;
    }
  } else {
    h = AllocateUnshared(flags, bytes);
    if (!h) return 0;
  }
  LocalBlock& block = g_blocks[h];
  block = LocalBlock{};
  block.bytes.assign(bytes, 0);
  return h;
}

void* GlobalLock(HGLOBAL h) {
  std::lock_guard guard(g_mutex);
  HandleEntry entry{};
  if (!Lookup(h, &entry) || entry.size == 0) return nullptr;
  LocalBlock& block = g_blocks[h];
  if (entry.kind == HandleKind::PrivateMemory) {
    ++block.locks;
    return block.bytes.data();
  }
  // While locked, the block stays mapped as it was when first locked: a
  // pointer handed out must stay valid until the matching unlock, whatever
  // another process does to the block meanwhile.
  if (!block.mapped) {
    Session* s = Current();
    SessionLock lock(*s);  // the block may be freed meanwhile by another process
    if (!lock || s->table->handles[h].serial != entry.serial) return nullptr;
    int fd = open(MemoryFile(*s, h).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    // Never map past the end of the file: touching that would end the
    // process (SIGBUS).
    struct stat info {};
    if (fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < entry.size ||
        flock(fd, LOCK_SH | LOCK_NB) != 0) {
      close(fd);
      return nullptr;
    }
    void* map = mmap(nullptr, entry.size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
      close(fd);
      return nullptr;
    }
    block.mapped = map;
    block.mappedSize = entry.size;
    block.mappedFd = fd;
    block.serial = entry.serial;
    block.locks = 0;
  }
  ++block.locks;
  return block.mapped;
}

BOOL GlobalUnlock(HGLOBAL h) {
  std::lock_guard guard(g_mutex);
  auto it = g_blocks.find(h);
  if (it == g_blocks.end() || it->second.locks == 0) return FALSE;
  LocalBlock& block = it->second;
  if (--block.locks > 0) return TRUE;
  // An unlocked shared block is not kept mapped: another process may free
  // or resize it at any time.
  if (block.mapped) {
    Unmap(block);
    g_blocks.erase(it);
  }
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL h) {
  std::lock_guard guard(g_mutex);
  Session* s = Current();
  if (s) {
    SessionLock lock(*s);
    if (!lock) return h;
    HandleEntry entry = s->table->handles[h];
    if (h == 0 || !IsMemory(entry)) return h;
    if (entry.kind == HandleKind::PrivateMemory && entry.ownerPid != s->pid) return h;
    FreeHandle(*s, h);
  } else if (!g_unsharedEntries.erase(h)) {
    return h;
  }
  if (auto it = g_blocks.find(h); it != g_blocks.end()) {
    Unmap(it->second);
    g_blocks.erase(it);
  }
  return 0;
}

DWORD GlobalSize(HGLOBAL h) {
  std::lock_guard guard(g_mutex);
  HandleEntry entry{};
  return Lookup(h, &entry) ? entry.size : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD bytes, UINT flags) {
  std::lock_guard guard(g_mutex);
  HandleEntry entry{};
  if (!Lookup(h, &entry)) return 0;
  if (flags & GMEM_MODIFY) return h;
  if (bytes > kGlobalMaxBlock) return 0;
  auto local = g_blocks.find(h);
  if (local != g_blocks.end() && local->second.locks > 0) return 0;  // a locked block cannot move
  Session* s = Current();
  if (entry.kind == HandleKind::SharedMemory) {
    SessionLock lock(*s);
    if (!lock) return 0;
    HandleEntry& e = s->table->handles[h];
    if (e.kind != HandleKind::SharedMemory) return 0;
    int fd = open(MemoryFile(*s, h).c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return 0;
    // A process that has the block locked holds a shared flock on its file
    // and a mapping of its old size; cutting the file under that mapping
    // would end that process. Shrinking waits until nobody has it mapped.
    const bool shrinking = bytes < e.size;
    bool ok = !shrinking || flock(fd, LOCK_EX | LOCK_NB) == 0;
    ok = ok && ftruncate(fd, bytes) == 0;
    close(fd);
    if (!ok) return 0;
    e.size = bytes;
    e.serial = s->table->nextSerial++;  // other processes map it afresh
    return h;
  }
  if (s) {
    SessionLock lock(*s);
    if (!lock) return 0;
    s->table->handles[h].size = bytes;
  } else {
    g_unsharedEntries[h].size = bytes;
  }
  g_blocks[h].bytes.resize(bytes, 0);
  return h;
}
