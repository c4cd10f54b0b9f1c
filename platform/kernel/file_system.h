// The file-system operations under the DOS file services, behind one
// replaceable interface. The real one calls the Linux kernel; a test installs
// its own (usually wrapping the real one) to fail any single step of a
// sequence and see what the caller leaves behind.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class OpenIntent {
  ReadOnly,          // an existing regular file, opened without waiting; a
                     // directory is refused (EISDIR), a pipe or device (EACCES)
  CreateOrTruncate,  // write-only; created if missing, emptied if present
  ExistingForWriting,  // write-only, left as it is; only a regular file at
                       // the name itself, opened without waiting: a link
                       // (not followed), a pipe or a device is refused
                       // (EACCES), a directory too (EISDIR)
  CreateExclusive,   // write-only; fails with EEXIST if the name exists
  CreatePrivate,     // as CreateExclusive, readable by the owner only
  Directory,         // an existing directory, to flush its entries or lock it
};

// What Status tells of a file (after following links).
struct FileStatus {
  unsigned mode = 0;   // the permission bits (07777)
  unsigned owner = 0;  // user and group numbers
  unsigned group = 0;
  bool regular = false;
  unsigned long long device = 0;  // with `file`: which file a name stands for
  unsigned long long file = 0;
  unsigned long long size = 0;  // bytes
  long long modifiedNs = 0;     // last change of the content, in ns
  long long changedNs = 0;      // last change of the content or the entry, in ns
};

// Every operation gives a non-negative result on success (a handle, a byte
// count or 0) and the negated errno value on failure.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual long Open(const std::string& path, OpenIntent intent) = 0;
  virtual long Read(long handle, void* buffer, std::size_t count) = 0;
  virtual long Write(long handle, const void* buffer, std::size_t count) = 0;
  virtual long Sync(long handle) = 0;  // file data and size reach the disk
  virtual long Close(long handle) = 0;
  virtual long Unlink(const std::string& path) = 0;
  // Replaces an existing file of the new name in one step.
  virtual long Rename(const std::string& from, const std::string& to) = 0;
  // Gives an existing file a second name; fails with EEXIST if that is taken.
  virtual long Link(const std::string& existing, const std::string& newPath) = 0;
  virtual long MakeDirectory(const std::string& path) = 0;

  // These go to the real file system unless overridden, so that a test's
  // file system that changes only the calls above needs nothing more.
  // Takes an exclusive lock on an open file or directory without waiting
  // (EWOULDBLOCK while another open file holds it). Closing releases it.
  virtual long TryLock(long handle);
  virtual long Status(const std::string& path, FileStatus& status);
  // The target of a symbolic link; EINVAL when `path` is no link.
  virtual long ReadLink(const std::string& path, std::string& target);
  virtual long SetMode(long handle, unsigned mode);
  virtual long SetOwner(long handle, unsigned owner, unsigned group);
  // The names in a directory, without "." and "..".
  virtual long ListDirectory(const std::string& path, std::vector<std::string>& names);
};

// The Linux implementation, the default.
FileSystem& RealFileSystem();

// The implementation the DOS file services use now.
FileSystem& CurrentFileSystem();

// Installs `fileSystem` (nullptr: the real one) and gives back the previous.
FileSystem* SetFileSystem(FileSystem* fileSystem);
