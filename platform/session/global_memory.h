// Global memory: blocks named by 16-bit handles. A block allocated with
// GMEM_DDESHARE belongs to the session: its handle means the same block in
// every process, and whoever frees it frees it for all. Other blocks stay
// private to the process that allocated them. A pointer from GlobalLock is
// valid until the matching GlobalUnlock.
#pragma once

#include "platform/kernel/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// The largest block GlobalAlloc gives.
constexpr DWORD kGlobalMaxBlock = 16 * 1024 * 1024;

// 0 when the size is over kGlobalMaxBlock or no handle or memory is left.
// Every block starts zeroed, GMEM_ZEROINIT or not.
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
// nullptr for a handle that names no block this process may use, and for
// an empty block.
void* GlobalLock(HGLOBAL block);
// TRUE while the block stays locked by this process.
BOOL GlobalUnlock(HGLOBAL block);
// 0 on success; the handle itself when it names no block this process may free.
HGLOBAL GlobalFree(HGLOBAL block);
// Bytes of the block; 0 when the handle names none.
DWORD GlobalSize(HGLOBAL block);
// Resizes an unlocked block (new bytes are zero); the same handle, or 0 on
// failure (the block is then unchanged). A shared block that another process
// has locked may grow but not shrink (that process's view of it would be
// cut off). With GMEM_MODIFY only the flags change.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD bytes, UINT flags);
