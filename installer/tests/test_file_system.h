// A file system for the installer's tests: passes every call to the real
// one, but
//  - refuses to write a file whose owner-write bit is off, as the kernel
//    does for an ordinary user (the tests may run as root, who may write
//    anything);
//  - can hold a disk of a fixed number of free bytes: a write beyond it
//    stores what fits and the next one fails with ENOSPC;
//  - can run a step before a chosen read (to look at the window mid-copy);
//  - can fail every flush or every rename with a chosen errno value.
#pragma once

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/kernel/file_system.h"

class TestFileSystem final : public FileSystem {
 public:
  // Free bytes on the disk; negative: no limit.
  long long freeBytes = -1;
  // Runs before the read of that number (from 1).
  int stepBeforeRead = 0;
  std::function<void()> step;
  // errno values for every flush and every rename; 0: they succeed.
  int syncError = 0;
  int renameError = 0;

  long Open(const std::string& path, OpenIntent intent) override {
    const bool writesExisting = intent == OpenIntent::CreateOrTruncate || intent == OpenIntent::ExistingForWriting;
    if (writesExisting && ReadOnly(path)) return -EACCES;
    return real_.Open(path, intent);
  }
  long Read(long handle, void* buffer, std::size_t count) override {
    if (++reads_ == stepBeforeRead && step) step();
    return real_.Read(handle, buffer, count);
  }
  int Reads() const { return reads_; }

  long Write(long handle, const void* buffer, std::size_t count) override {
    if (freeBytes < 0) return real_.Write(handle, buffer, count);
    if (freeBytes == 0) return -ENOSPC;
    const std::size_t fits = std::min<std::size_t>(count, static_cast<std::size_t>(freeBytes));
    const long written = real_.Write(handle, buffer, fits);
    if (written > 0) freeBytes -= written;
    return written;
  }
  long Sync(long handle) override { return syncError ? -syncError : real_.Sync(handle); }
  long Close(long handle) override { return real_.Close(handle); }
  long Unlink(const std::string& path) override { return real_.Unlink(path); }
  long Rename(const std::string& from, const std::string& to) override {
    return renameError ? -renameError : real_.Rename(from, to);
  }
  long Link(const std::string& existing, const std::string& newPath) override {
    return real_.Link(existing, newPath);
  }
  long MakeDirectory(const std::string& path) override { return real_.MakeDirectory(path); }

 private:
  static bool ReadOnly(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::is_regular_file(status) &&
           (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
  }

  FileSystem& real_ = RealFileSystem();
  int reads_ = 0;
};

// Installs a file system for the life of the object.
class ScopedTestFileSystem {
 public:
  explicit ScopedTestFileSystem(FileSystem& fileSystem) { SetFileSystem(&fileSystem); }
  ~ScopedTestFileSystem() { SetFileSystem(nullptr); }
  ScopedTestFileSystem(const ScopedTestFileSystem&) = delete;
  ScopedTestFileSystem& operator=(const ScopedTestFileSystem&) = delete;
};
