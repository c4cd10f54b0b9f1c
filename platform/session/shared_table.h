// Layout of the table that every process of a session maps from the file
// "table" in the session folder. It is changed only under the session lock;
// single aligned words may be read without it.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace session {

constexpr std::uint32_t kTableMagic = 0x54534C50;  // "PLST"
constexpr std::uint32_t kTableVersion = 2;

constexpr int kMaxPeers = 256;
constexpr int kModuleNameSize = 64;

// Flags of a process in its slot.
constexpr std::uint32_t kPeerIsShell = 0x1;  // the session's shell (session_shell.h)

// One process of the session. pid 0: the slot is free.
struct PeerSlot {
  std::int32_t pid;
  std::uint32_t flags;
  char module[kModuleNameSize];
};

// A slot's module name, read within the slot: another process of the user
// may have filled all of it with no NUL.
inline std::string_view ModuleNameOf(const PeerSlot& slot) {
  return std::string_view(slot.module, strnlen(slot.module, sizeof slot.module));
}

enum class HandleKind : std::uint8_t {
  Free = 0,
  Window = 1,
  PrivateMemory = 2,  // global memory on the owner's heap
  SharedMemory = 3,   // GMEM_DDESHARE: the file mem-XXXX in the session folder
};

// One 16-bit handle of the session: windows and global memory share the
// numbering, so a handle names at most one object anywhere.
struct HandleEntry {
  std::int32_t ownerPid;
  HandleKind kind;
  std::uint8_t reserved;
  std::uint16_t flags;      // GMEM_ flags of a memory block
  std::uint32_t size;       // bytes of a memory block
  std::uint32_t serial;     // distinguishes successive objects under one number
};

constexpr int kHandleCount = 0x10000;
// Entries of `handles` per page of memory: the array is 1 MB, and a look
// for a process's handles reads only the pages that hold some.
constexpr int kHandlesPerPage = 256;
static_assert(sizeof(HandleEntry) * kHandlesPerPage == 4096);
constexpr std::uint16_t kFirstHandle = 0x0020;
constexpr std::uint16_t kLastHandle = 0xFFFE;  // 0xFFFF is HWND_BROADCAST

// String atoms are 0xC000 + slot. The slots form an open-addressed hash
// table keyed by the lower-cased name.
constexpr std::uint16_t kFirstStringAtom = 0xC000;
constexpr int kAtomSlots = 0x3FFF;  // 0xC000 .. 0xFFFE
constexpr int kMaxAtomName = 255;

enum class AtomState : std::uint8_t { Empty = 0, Used = 1, Deleted = 2 };

struct AtomSlot {
  AtomState state;
  std::uint8_t length;
  std::uint16_t reserved;
  std::uint32_t references;
  char name[kMaxAtomName + 1];
};

struct AtomTable {
  AtomSlot slots[kAtomSlots];
};

struct SharedTable {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t nextHandle;
  std::uint32_t nextSerial;
  // How many entries of each page of `handles` are taken.
  std::uint16_t takenInPage[kHandleCount / kHandlesPerPage];
  PeerSlot peers[kMaxPeers];
  HandleEntry handles[kHandleCount];
  AtomTable atoms;
};

}  // namespace session
