/*
 * Replaces, creates and reads files through the current FileSystem, whose calls report failure as
 * a negative errno value. WriteFileAtomically fills a temporary file in the target's own folder
 * and renames it into place, so the order write, sync, close, rename is what keeps the old content
 * whole until the new one is complete. EnsureFolder prepares the folders such a write needs, and
 * ReadWholeFile brings the bytes back.
 */
#include "platform/programs/progman/safe_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/kernel/dos_file.h"
#include "platform/kernel/file_system.h"

namespace {

// Negates the result to get the errno value back: -ENOENT becomes the text for ENOENT.
std::string Describe(const std::string& path, long result) {
  return path + ": " + std::strerror(static_cast<int>(-result));
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can be opened as a
// folder in each case.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "<target>.<16 hex digits>.new", created exclusively: a name that exists
// already, whatever it is, is never opened; another fresh name is tried.
long CreateTemporary(const std::string& target, std::string& temporary) {
  constexpr int kAttempts = 16;
  static std::random_device entropy;
  std::mt19937_64 names((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy() ^
                        static_cast<std::uint64_t>(::getpid()));
  // Starts as -EEXIST so that the loop is entered; any other error ends it at once, since a new
  // name would not help.
  long result = -EEXIST;
  for (int attempt = 0; attempt < kAttempts && result == -EEXIST; ++attempt) {
    // A dot, 16 digits, ".new" and the NUL take 22 bytes.
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.new", static_cast<unsigned long long>(names()));
    temporary = target + suffix;
    result = CurrentFileSystem().Open(temporary, OpenIntent::CreateExclusive);
  }
  return result;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error,
                         LinkHandling links) {
  FileSystem& fs = CurrentFileSystem();
  std::string target = path;
  if (links == LinkHandling::WriteThrough) {
    // The target becomes the file behind the links, so the temporary file lands in that file's
    // folder and the rename leaves the link alone.
    if (const WORD result = DosResolveLinks(path, target); result != DOS_OK) {
      if (error) *error = path + ": its links cannot be followed (DOS error " + std::to_string(result) + ")";
      return false;
    }
  }
  std::string temporary;
  const long handle = CreateTemporary(target, temporary);
  if (handle < 0) {
    if (error) *error = Describe(temporary, handle);
    return false;
  }
  // From here on the temporary file is ours alone: on failure it goes.
  auto fail = [&](const std::string& where, long result, long open) {
    // A negative value means that the handle has been closed already and must not be closed again.
    if (open >= 0) fs.Close(open);
    fs.Unlink(temporary);
    if (error) *error = Describe(where, result);
    return false;
  };
  size_t written = 0;
  while (written < content.size()) {
    const long n = fs.Write(handle, content.data() + written, content.size() - written);
    // A write of 0 bytes counts as an I/O error, as the loop would otherwise not advance; a short
    // write just continues from where it stopped.
    if (n <= 0) return fail(temporary, n < 0 ? n : -EIO, handle);
    written += static_cast<size_t>(n);
  }
  // The bytes must be on disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (const long r = fs.Sync(handle); r < 0) return fail(temporary, r, handle);
  if (const long r = fs.Close(handle); r < 0) return fail(temporary, r, -1);
  if (const long r = fs.Rename(temporary, target); r < 0) return fail(target, r, -1);
  // The rename itself reaches the disk with the folder's entries.
  const long folder = fs.Open(FolderOf(target), OpenIntent::Directory);
  if (folder >= 0) {
    fs.Sync(folder);
    fs.Close(folder);
  }
  return true;
}

bool EnsureFolder(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no folder";
    return false;
  }
  FileSystem& fs = CurrentFileSystem();
  // Starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b". A part that exists
  // already is accepted.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    const long r = fs.MakeDirectory(part);
    if (r < 0 && r != -EEXIST) {
      if (error) *error = Describe(part, r);
      return false;
    }
    if (slash == std::string::npos) return true;
  }
}

bool ReadWholeFile(const std::string& path, std::string& content, bool* missing) {
  FileSystem& fs = CurrentFileSystem();
  content.clear();
  const long handle = fs.Open(path, OpenIntent::ReadOnly);
  // Stays false when the open succeeds and a later read fails; content may then hold the part read
  // so far.
  if (missing) *missing = handle == -ENOENT;
  if (handle < 0) return false;
  char buffer[4096];
  for (;;) {
    const long n = fs.Read(handle, buffer, sizeof buffer);
    if (n < 0) {
      fs.Close(handle);
      return false;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  fs.Close(handle);
  return true;
}
