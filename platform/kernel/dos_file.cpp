/*
 * Offers DOS-style file services on top of the current FileSystem, whose calls return zero or more
 * on success and a negated errno on failure. Translate turns such a result into a DOS number and
 * keeps the errno for the thread, where DosLastErrorCause finds it. The opening services share one
 * helper that also sets the handle, which the caller later gives to DosClose. Creating and
 * clearing temporary files both build on TemporaryNameFor, so the names made by one are recognised
 * by the other.
 */
#include "platform/kernel/dos_file.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>
#include <thread>

#include "platform/kernel/file_system.h"

namespace {

// The errno value behind this thread's last failed service.
thread_local int lastFailure = 0;

// Success leaves lastFailure alone, so the cause of an earlier failure survives later calls that
// work. A result of -ENOENT stores ENOENT and returns DOS_FILE_NOT_FOUND.
WORD Translate(long result, DosIoDirection direction) {
  if (result >= 0) return DOS_OK;
  lastFailure = static_cast<int>(-result);
  return DosErrorFromErrno(lastFailure, direction);
}

// The name DosCreateTemporary gives a file beside `beside`, split into the
// parts around the process number and the serial.
struct TemporaryName {
  std::string folder;  // with its trailing slash, or empty
  std::string prefix;  // the name's stem and "~"
  std::string extension;
};

// "data/report.txt" gives "data/", "report~" and ".txt", from which a full name such as
// "data/report~1234-0.txt" is built.
TemporaryName TemporaryNameFor(const std::string& beside) {
  const std::size_t slash = beside.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = beside.rfind('.');
  // A dot in a folder name is no extension: in "v1.2/report" the last dot lies before the name, so
  // the extension is empty.
  if (dot == std::string::npos || dot < nameStart) dot = beside.size();
  return {beside.substr(0, nameStart), beside.substr(nameStart, dot - nameStart) + "~", beside.substr(dot)};
}

bool AllDigits(const std::string& text) {
  // Ten digits are enough for any 32-bit serial, and keep std::stol within a 64-bit long.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The process number in a name of `shape`, or 0 when the name has another form.
long TemporaryOwner(const std::string& name, const TemporaryName& shape) {
  // Must come before the comparisons: it keeps the subtractions below from wrapping, and prefix
  // and extension from overlapping in a short name.
  if (name.size() <= shape.prefix.size() + shape.extension.size()) return 0;
  if (name.compare(0, shape.prefix.size(), shape.prefix) != 0) return 0;
  if (name.compare(name.size() - shape.extension.size(), shape.extension.size(), shape.extension) != 0) return 0;
  const std::string middle =
      name.substr(shape.prefix.size(), name.size() - shape.prefix.size() - shape.extension.size());
  const std::size_t dash = middle.find('-');
  // With prefix "report~" and extension ".txt", "report~1234-7.txt" gives 1234. A middle of
  // "1-2-3" is refused, because "2-3" is not all digits.
  if (dash == std::string::npos || !AllDigits(middle.substr(0, dash)) || !AllDigits(middle.substr(dash + 1))) return 0;
  return std::stol(middle.substr(0, dash));
}

// Signal 0 only asks whether the process exists. EPERM means it runs under another user, so only
// ESRCH counts as ended. Zero is kept out because kill would take it for the caller's own process
// group.
bool ProcessHasEnded(long pid) { return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

WORD Open(const std::string& name, OpenIntent intent, DosHandle& handle, DosIoDirection direction) {
  const long result = CurrentFileSystem().Open(name, intent);
  // A failed open also overwrites the handle, so the caller is never left with an old one.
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

WORD DosCreateNewPrivate(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::CreatePrivate, handle, DosIoDirection::Writing);
}

WORD DosOpenWriteExisting(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::ExistingForWriting, handle, DosIoDirection::Writing);
}

WORD DosCreateTemporary(const std::string& beside, std::string& temporary, DosHandle& handle) {
  // Names already taken (by another process, or planted) are passed over;
  // this many in a row means the folder is being filled on purpose.
  constexpr int kMostTries = 100;
  // Shared by all threads of the process; the atomic step keeps two of them from drawing the same
  // number.
  static std::atomic<unsigned> serial{0};
  const TemporaryName shape = TemporaryNameFor(beside);
  handle = kNoDosHandle;
  for (int attempt = 0; attempt < kMostTries; ++attempt) {
    // Staying in the folder of `beside` matters for the later rename, which cannot cross file
    // systems.
    temporary = shape.folder + shape.prefix + std::to_string(::getpid()) + "-" + std::to_string(serial++) +
                shape.extension;
    const WORD error = Open(temporary, OpenIntent::CreateExclusive, handle, DosIoDirection::Writing);
    // Only a taken name is worth another try; success and every other error end the search at
    // once.
    if (error != DOS_FILE_EXISTS) return error;
  }
  return DOS_FILE_EXISTS;
}

void DosDeleteStaleTemporaries(const std::string& beside) {
  const TemporaryName shape = TemporaryNameFor(beside);
  std::vector<std::string> names;
  if (CurrentFileSystem().ListDirectory(shape.folder.empty() ? "." : shape.folder, names) < 0) return;
  // Listed names carry no folder, hence the prefix added for Unlink. A number since reused by a
  // running process keeps its file. Failed deletions are passed over and do not change what
  // DosLastErrorCause reports.
  for (const std::string& name : names) {
    // Unlinking a name never follows it: a link of that form goes, not its target.
    if (ProcessHasEnded(TemporaryOwner(name, shape))) CurrentFileSystem().Unlink(shape.folder + name);
  }
}

std::string DosLastErrorCause() { return lastFailure == 0 ? std::string() : std::strerror(lastFailure); }

WORD DosOpenDirectory(const std::string& name, DosHandle& handle) {
  return Open(name, OpenIntent::Directory, handle, DosIoDirection::Reading);
}

WORD DosLockExclusive(DosHandle handle, std::chrono::milliseconds patience) {
  constexpr std::chrono::milliseconds kPause(10);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const long result = CurrentFileSystem().TryLock(handle);
    // The lock is tried before the clock is looked at, so a patience of zero still makes one
    // attempt. With 25 ms the tries fall at about 0, 10, 20 and 30 ms, and the last one reports
    // the lock violation. Other errors return without waiting.
    if (result != -EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      return Translate(result, DosIoDirection::Writing);
    }
    std::this_thread::sleep_for(kPause);
  }
}

WORD DosRead(DosHandle handle, void* buffer, std::size_t count, std::size_t& done) {
  const long result = CurrentFileSystem().Read(handle, buffer, count);
  // `done` is set on failure too, so it never keeps a count from an earlier read.
  done = result > 0 ? static_cast<std::size_t>(result) : 0;
  return Translate(result, DosIoDirection::Reading);
}

WORD DosWrite(DosHandle handle, const void* buffer, std::size_t count) {
  const char* next = static_cast<const char*>(buffer);
  // One write may take only part of the data: of 100 bytes, 60 may go first and 40 in the next
  // round. After a failure the parts already written stay in the file. A count of zero succeeds
  // without any call.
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
  // Closed whether or not the flush worked, so the handle does not leak. An error of the flush
  // takes precedence over one of the close.
  const long closed = fs.Close(handle);
  return Translate(result < 0 ? result : closed, DosIoDirection::Writing);
}

WORD DosResolveLinks(const std::string& name, std::string& resolved) {
  // As many links as Linux itself follows in one path.
  constexpr int kMostLinks = 40;
  FileSystem& fs = CurrentFileSystem();
  resolved = name;
  // Forty links can be followed, and the extra round is the look that finds the end of the chain.
  // A loop of links uses up all rounds and gives DOS_PATH_NOT_FOUND.
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    std::string target;
    const long result = fs.ReadLink(resolved, target);
    // No link (EINVAL) or nothing there (ENOENT): this is the file.
    if (result == -EINVAL || result == -ENOENT) return DOS_OK;
    if (result < 0) return Translate(result, DosIoDirection::Writing);
    if (target.empty()) return DOS_FILE_NOT_FOUND;
    // From "data/link", a target "real.txt" becomes "data/real.txt", while "/srv/real.txt"
    // replaces the whole path. A link without a folder part needs no prefix.
    const std::size_t slash = resolved.rfind('/');
    if (target.front() == '/' || slash == std::string::npos) {
      resolved = target;
    } else {
      resolved = resolved.substr(0, slash + 1) + target;
    }
  }
  return DOS_PATH_NOT_FOUND;
}

WORD DosGetOwnership(const std::string& name, DosFileOwnership& ownership) {
  FileStatus status;
  const long result = CurrentFileSystem().Status(name, status);
  if (result < 0) return Translate(result, DosIoDirection::Reading);
  ownership = {status.mode, status.owner, status.group};
  return DOS_OK;
}

WORD DosGetFileStamp(const std::string& name, DosFileStamp& stamp) {
  FileStatus status;
  const long result = CurrentFileSystem().Status(name, status);
  // Cleared before the result is examined, so a failure leaves an empty stamp and not the caller's
  // old one.
  stamp = {};
  if (result == -ENOENT) return DOS_OK;
  if (result < 0) return Translate(result, DosIoDirection::Reading);
  stamp = {true, status.regular, status.device, status.file, status.size, status.modifiedNs, status.changedNs};
  return DOS_OK;
}

WORD DosGetCurrentDirectory(std::string& path) {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  // Negated to match the form Translate expects, which also records it for DosLastErrorCause.
  if (error) return Translate(-error.value(), DosIoDirection::Reading);
  path = current.string();
  return DOS_OK;
}

bool DosSameFile(const std::string& first, const std::string& second) {
  FileStatus a, b;
  FileSystem& fs = CurrentFileSystem();
  if (fs.Status(first, a) < 0 || fs.Status(second, b) < 0) return false;
  // File numbers are unique only within one device, so both must agree.
  return a.device == b.device && a.file == b.file;
}

WORD DosSetOwnership(DosHandle handle, const DosFileOwnership& ownership) {
  FileSystem& fs = CurrentFileSystem();
  // The owner first: changing it may clear set-user bits that the mode then
  // restores. Without the right to give the file away, the group may still
  // be one the process belongs to.
  if (fs.SetOwner(handle, ownership.owner, ownership.group) < 0) {
    // An owner of -1 tells fchown to leave the owner unchanged. The result is dropped on purpose:
    // only setting the mode decides what the service returns.
    fs.SetOwner(handle, static_cast<unsigned>(-1), ownership.group);
  }
  return Translate(fs.SetMode(handle, ownership.mode), DosIoDirection::Writing);
}
