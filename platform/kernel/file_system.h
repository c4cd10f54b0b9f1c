// The file-system operations under the DOS file services, behind one
// replaceable interface. The real one calls the Linux kernel; a test installs
// its own (usually wrapping the real one) to fail any single step of a
// sequence and see what the caller leaves behind.
#pragma once

#include <cstddef>
#include <string>

enum class OpenIntent {
  ReadOnly,          // an existing file; a directory is refused (EISDIR)
  CreateOrTruncate,  // write-only; created if missing, emptied if present
  CreateExclusive,   // write-only; fails with EEXIST if the name exists
  Directory,         // an existing directory, only to flush its entries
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
};

// The Linux implementation, the default.
FileSystem& RealFileSystem();

// The implementation the DOS file services use now.
FileSystem& CurrentFileSystem();

// Installs `fileSystem` (nullptr: the real one) and gives back the previous.
FileSystem* SetFileSystem(FileSystem* fileSystem);
