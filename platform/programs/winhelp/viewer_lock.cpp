#include "platform/programs/winhelp/viewer_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: a short, stable name for any path (the path itself is checked
// against the file's content, so a collision cannot mix two files up).
std::uint64_t PathHash(const std::string& text) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool SameFile(int fd, const std::string& path) {
  struct stat a {}, b {};
  return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ViewerLock::~ViewerLock() { Release(); }

std::string ViewerLock::LockFileName(const std::string& fullPath) {
  char name[48];
  std::snprintf(name, sizeof name, "winhelp-%016" PRIx64 ".lock", PathHash(fullPath));
  return name;
}

ViewerLock::Outcome ViewerLock::Acquire(const std::string& folder, const std::string& fullPath) {
  Release();
  if (folder.empty()) return Outcome::NoLock;
  fullPath_ = fullPath;
  lockPath_ = folder + "/" + LockFileName(fullPath);
  // A lock file that its owner removes while we wait for it is not the
  // file's lock any more: open the new one and try again.
  for (int attempt = 0; attempt < 10; ++attempt) {
    fd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return Outcome::NoLock;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK) return Outcome::OtherViewer;
      ::close(fd_);
      fd_ = -1;
      return Outcome::NoLock;
    }
    if (SameFile(fd_, lockPath_)) {
      owner_ = true;
      Publish(0);
      return Outcome::Owner;
    }
    ::close(fd_);
    fd_ = -1;
  }
  return Outcome::NoLock;
}

void ViewerLock::Publish(HWND window) {
  if (!owner_) return;
  const std::string content = std::to_string(window) + "\n" + fullPath_ + "\n";
  if (::ftruncate(fd_, 0) != 0) return;
  (void)!::pwrite(fd_, content.data(), content.size(), 0);
}

HWND ViewerLock::PublishedWindow() const {
  if (fd_ < 0 || owner_) return 0;
  std::string content(4096 + fullPath_.size(), '\0');
  const ssize_t n = ::pread(fd_, content.data(), content.size(), 0);
  if (n <= 0) return 0;
  content.resize(static_cast<std::size_t>(n));
  const std::size_t newline = content.find('\n');
  if (newline == std::string::npos || content.substr(newline + 1) != fullPath_ + "\n") return 0;
  const unsigned long handle = std::strtoul(content.substr(0, newline).c_str(), nullptr, 10);
  return handle > 0 && handle < 0xFFFF ? static_cast<HWND>(handle) : 0;
}

void ViewerLock::Release() {
  if (fd_ < 0) return;
  // Removed while still locked, so that no one can lock the old file after
  // we let go of it (Acquire checks that the file it locked is still there).
  if (owner_) ::unlink(lockPath_.c_str());
  ::close(fd_);
  fd_ = -1;
  owner_ = false;
}
