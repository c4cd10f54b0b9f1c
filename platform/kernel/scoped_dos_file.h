// A DOS file handle that is closed on every way out of a scope; Close()
// closes it earlier and gives the result (a write may fail only there).
#pragma once

#include "platform/kernel/dos_error.h"
#include "platform/kernel/dos_file.h"

class ScopedDosFile {
 public:
  ScopedDosFile() = default;
  ~ScopedDosFile() { Close(); }
  ScopedDosFile(const ScopedDosFile&) = delete;
  ScopedDosFile& operator=(const ScopedDosFile&) = delete;

  WORD Close() {
    if (handle == kNoDosHandle) return DOS_OK;
    const WORD result = DosClose(handle);
    handle = kNoDosHandle;
    return result;
  }

  DosHandle handle = kNoDosHandle;
};
