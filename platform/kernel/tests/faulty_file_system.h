// A file system for tests: passes every call to the real one, records it,
// and fails one chosen call with a chosen errno value instead.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/file_system.h"

enum class FsOp {
  Open, Read, Write, Sync, Close, Unlink, Rename, Link, MakeDirectory,
  TryLock, Status, ReadLink, SetMode, SetOwner,
};

class FaultyFileSystem final : public FileSystem {
 public:
  // Fails the `occurrence`-th call (from 1) of `op`.
  void FailOccurrence(FsOp op, int occurrence, int errnoValue) {
    failOp_ = op;
    failOccurrence_ = occurrence;
    failCall_ = 0;
    errno_ = errnoValue;
  }
  // Fails the `index`-th call (from 1) of any kind.
  void FailCall(int index, int errnoValue) {
    failCall_ = index;
    failOccurrence_ = 0;
    errno_ = errnoValue;
  }
  // Ends the process at once, as a kill would, before the `index`-th call
  // (from 1) of any kind reaches the file system. Only inside a death test.
  void KillBeforeCall(int index) { killCall_ = index; }
  static constexpr int kKilledExitCode = 86;
  const std::vector<FsOp>& Log() const { return log_; }
  bool Fired() const { return fired_; }

  long Open(const std::string& path, OpenIntent intent) override {
    return Fault(FsOp::Open) ? Failure() : real_.Open(path, intent);
  }
  long Read(long handle, void* buffer, std::size_t count) override {
    return Fault(FsOp::Read) ? Failure() : real_.Read(handle, buffer, count);
  }
  long Write(long handle, const void* buffer, std::size_t count) override {
    return Fault(FsOp::Write) ? Failure() : real_.Write(handle, buffer, count);
  }
  long Sync(long handle) override { return Fault(FsOp::Sync) ? Failure() : real_.Sync(handle); }
  long Close(long handle) override {
    // A failed close still releases the descriptor, as on Linux.
    if (Fault(FsOp::Close)) {
      real_.Close(handle);
      return Failure();
    }
    return real_.Close(handle);
  }
  long Unlink(const std::string& path) override {
    return Fault(FsOp::Unlink) ? Failure() : real_.Unlink(path);
  }
  long Rename(const std::string& from, const std::string& to) override {
    return Fault(FsOp::Rename) ? Failure() : real_.Rename(from, to);
  }
  long Link(const std::string& existing, const std::string& newPath) override {
    return Fault(FsOp::Link) ? Failure() : real_.Link(existing, newPath);
  }
  long MakeDirectory(const std::string& path) override {
    return Fault(FsOp::MakeDirectory) ? Failure() : real_.MakeDirectory(path);
  }
  long TryLock(long handle) override { return Fault(FsOp::TryLock) ? Failure() : real_.TryLock(handle); }
  long Status(const std::string& path, FileStatus& status) override {
    return Fault(FsOp::Status) ? Failure() : real_.Status(path, status);
  }
  long ReadLink(const std::string& path, std::string& target) override {
    return Fault(FsOp::ReadLink) ? Failure() : real_.ReadLink(path, target);
  }
  long SetMode(long handle, unsigned mode) override {
    return Fault(FsOp::SetMode) ? Failure() : real_.SetMode(handle, mode);
  }
  long SetOwner(long handle, unsigned owner, unsigned group) override {
    return Fault(FsOp::SetOwner) ? Failure() : real_.SetOwner(handle, owner, group);
  }

 private:
  bool Fault(FsOp op) {
    log_.push_back(op);
    if (killCall_ > 0 && static_cast<int>(log_.size()) == killCall_) std::_Exit(kKilledExitCode);
    int occurrence = 0;
    for (FsOp logged : log_) occurrence += logged == op;
    const bool hit = (failCall_ > 0 && static_cast<int>(log_.size()) == failCall_) ||
                     (failOccurrence_ > 0 && op == failOp_ && occurrence == failOccurrence_);
    fired_ = fired_ || hit;
    return hit;
  }
  long Failure() const { return -static_cast<long>(errno_); }

  FileSystem& real_ = RealFileSystem();
  std::vector<FsOp> log_;
  FsOp failOp_ = FsOp::Open;
  int failOccurrence_ = 0;
  int failCall_ = 0;
  int killCall_ = 0;
  int errno_ = 0;
  bool fired_ = false;
};

// Installs a file system for the life of the object.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fileSystem) : previous_(SetFileSystem(&fileSystem)) {}
  ~ScopedFileSystem() { SetFileSystem(previous_ == &RealFileSystem() ? nullptr : previous_); }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};
