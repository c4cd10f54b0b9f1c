#include "platform/kernel/dos_file.h"

#include <cerrno>

#include "platform/kernel/file_system.h"

namespace {

WORD Translate(long result, DosIoDirection direction) {
  return result >= 0 ? WORD{DOS_OK} : DosErrorFromErrno(static_cast<int>(-result), direction);
}

WORD Open(const std::string& name, OpenIntent intent, DosHandle& handle, DosIoDirection direction) {
  const long result = CurrentFileSystem().Open(name, intent);
  handle = result >= 0 ? result : kNoDosHandle;
  return Translate(result, direction);
}

}  // namespace

WORD DosOpenRead(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::ReadOnly, handle, DosIoDirection::Reading);
}

WORD DosCreate(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::CreateOrTruncate, handle, DosIoDirection::Writing);
}

WORD DosCreateNew(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::CreateExclusive, handle, DosIoDirection::Writing);
}

WORD DosRead(DosHandle handle, void* buffer, std::size_t count, std::size_t& done) {
  const long result = CurrentFileSystem().Read(handle, buffer, count);
  done = result > 0 ? static_cast<std::size_t>(result) : 0;
  return Translate(result, DosIoDirection::Reading);
}

WORD DosWrite(DosHandle handle, const void* buffer, std::size_t count) {
  const char* next = static_cast<const char*>(buffer);
  while (count > 0) {
    const long result = CurrentFileSystem().Write(handle, next, count);
    if (result < 0) return Translate(result, DosIoDirection::Writing);
    // A write that takes nothing will not take more on a second try.
    if (result == 0) return DOS_DISK_WRITE_ERROR;
    next += result;
    count -= static_cast<std::size_t>(result);
  }
  return DOS_OK;
}

WORD DosCommit(DosHandle handle) {
  return Translate(CurrentFileSystem().Sync(handle), DosIoDirection::Writing);
}

WORD DosClose(DosHandle handle) {
  return Translate(CurrentFileSystem().Close(handle), DosIoDirection::Writing);
}

WORD DosDelete(const std::string& name) {
  return Translate(CurrentFileSystem().Unlink(name), DosIoDirection::Writing);
}

WORD DosRename(const std::string& from, const std::string& to) {
  return Translate(CurrentFileSystem().Rename(from, to), DosIoDirection::Writing);
}

WORD DosLink(const std::string& existing, const std::string& newName) {
  return Translate(CurrentFileSystem().Link(existing, newName), DosIoDirection::Writing);
}

WORD DosMakeDirectory(const std::string& name) {
  return Translate(CurrentFileSystem().MakeDirectory(name), DosIoDirection::Writing);
}

WORD DosCommitDirectory(const std::string& name) {
  FileSystem& fs = CurrentFileSystem();
  const long handle = fs.Open(name, OpenIntent::Directory);
  if (handle < 0) return Translate(handle, DosIoDirection::Writing);
  long result = fs.Sync(handle);
  // Some file systems do not flush directories; their entries are as safe
  // as they will get.
  if (result == -EINVAL || result == -EOPNOTSUPP) result = 0;
  const long closed = fs.Close(handle);
  return Translate(result < 0 ? result : closed, DosIoDirection::Writing);
}
