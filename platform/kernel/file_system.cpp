#include "platform/kernel/file_system.h"

#include <fcntl.h>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

long Failed() { return -static_cast<long>(errno); }

// Repeats a call that a signal interrupted before it did anything.
template <typename Call>
long Retrying(Call call) {
  for (;;) {
    const long result = call();
    if (result >= 0) return result;
    if (errno != EINTR) return Failed();
  }
}

// On DOS a file is a program by its name (.EXE, .COM), so a program
// written by a DOS program (an installer) must be runnable on Linux too.
bool NamesProgram(const std::string& path) {
  if (path.size() < 4 || path[path.size() - 4] != '.') return false;
  std::string extension = path.substr(path.size() - 3);
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  return extension == "exe" || extension == "com";
}

// Whoever may read the file may run it. A file of another user stays as
// it is (only the owner may change its mode).
void MakeRunnable(long fd) {
  struct stat info {};
  if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISREG(info.st_mode)) return;
  const mode_t mode = info.st_mode & 07777;
  ::fchmod(static_cast<int>(fd), mode | ((mode & 0444) >> 2));
}

// Why a name cannot be opened as an existing file to write, seen without
// following a link at the name; 0 when it is a regular file.
long RefusedForWriting(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Failed();
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? -EISDIR : -EACCES;
}

class PosixFileSystem final : public FileSystem {
 public:
  long Open(const std::string& path, OpenIntent intent) override {
    int flags = O_CLOEXEC;
    mode_t mode = 0666;
    if (intent == OpenIntent::ExistingForWriting) {
      // Looked at before it is opened, so that no device is ever opened.
      const long refusal = RefusedForWriting(path);
      if (refusal < 0) return refusal;
    }
    switch (intent) {
      // Without waiting: a pipe would otherwise hold the open until some
      // writer comes.
      case OpenIntent::ReadOnly: flags |= O_RDONLY | O_NONBLOCK | O_NOCTTY; break;
      case OpenIntent::CreateOrTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
      case OpenIntent::ExistingForWriting: flags |= O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY; break;
      case OpenIntent::CreateExclusive: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
      case OpenIntent::CreatePrivate:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        mode = 0600;
        break;
      case OpenIntent::Directory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    const long fd = Retrying([&] { return static_cast<long>(::open(path.c_str(), flags, mode)); });
    // The name became a link between the look and the open.
    if (fd == -ELOOP && intent == OpenIntent::ExistingForWriting) return -EACCES;
    const bool creates = intent == OpenIntent::CreateOrTruncate || intent == OpenIntent::CreateExclusive ||
                         intent == OpenIntent::CreatePrivate;
    if (fd >= 0 && creates && NamesProgram(path)) MakeRunnable(fd);
    if (fd < 0 || (intent != OpenIntent::ReadOnly && intent != OpenIntent::ExistingForWriting)) return fd;
    // A DOS program cannot open a directory as a file; a pipe or a device
    // (whose reading may wait for ever or never end) is no file either.
    struct stat info {};
    if (::fstat(static_cast<int>(fd), &info) != 0 || !S_ISREG(info.st_mode)) {
      const long refusal = S_ISDIR(info.st_mode) ? -EISDIR : -EACCES;
      ::close(static_cast<int>(fd));
      return refusal;
    }
    const int fileFlags = ::fcntl(static_cast<int>(fd), F_GETFL);
    if (fileFlags >= 0) ::fcntl(static_cast<int>(fd), F_SETFL, fileFlags & ~O_NONBLOCK);
    return fd;
  }

  long Read(long handle, void* buffer, std::size_t count) override {
    return Retrying([&] { return static_cast<long>(::read(static_cast<int>(handle), buffer, count)); });
  }

  long Write(long handle, const void* buffer, std::size_t count) override {
    return Retrying([&] { return static_cast<long>(::write(static_cast<int>(handle), buffer, count)); });
  }

  long Sync(long handle) override {
    return Retrying([&] { return static_cast<long>(::fsync(static_cast<int>(handle))); });
  }

  long Close(long handle) override {
    // Linux releases the descriptor even when close reports EINTR, so a
    // repeat could close someone else's descriptor.
    return ::close(static_cast<int>(handle)) == 0 || errno == EINTR ? 0 : Failed();
  }

  long Unlink(const std::string& path) override { return ::unlink(path.c_str()) == 0 ? 0 : Failed(); }

  long Rename(const std::string& from, const std::string& to) override {
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : Failed();
  }

  long Link(const std::string& existing, const std::string& newPath) override {
    return ::link(existing.c_str(), newPath.c_str()) == 0 ? 0 : Failed();
  }

  long MakeDirectory(const std::string& path) override {
    return ::mkdir(path.c_str(), 0777) == 0 ? 0 : Failed();
  }

  long TryLock(long handle) override {
    return Retrying([&] { return static_cast<long>(::flock(static_cast<int>(handle), LOCK_EX | LOCK_NB)); });
  }

  long Status(const std::string& path, FileStatus& status) override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return Failed();
    status.mode = info.st_mode & 07777;
    status.owner = info.st_uid;
    status.group = info.st_gid;
    status.regular = S_ISREG(info.st_mode);
    status.device = info.st_dev;
    status.file = info.st_ino;
    status.size = static_cast<unsigned long long>(info.st_size);
    status.modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    status.changedNs = static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
    return 0;
  }

  long ReadLink(const std::string& path, std::string& target) override {
    std::string buffer(256, '\0');
    for (;;) {
      const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
      if (length < 0) return Failed();
      if (static_cast<std::size_t>(length) < buffer.size()) {
        target.assign(buffer.data(), static_cast<std::size_t>(length));
        return 0;
      }
      buffer.resize(buffer.size() * 2);
    }
  }

  long SetMode(long handle, unsigned mode) override {
    return ::fchmod(static_cast<int>(handle), static_cast<mode_t>(mode)) == 0 ? 0 : Failed();
  }

  long SetOwner(long handle, unsigned owner, unsigned group) override {
    return ::fchown(static_cast<int>(handle), static_cast<uid_t>(owner), static_cast<gid_t>(group)) == 0
               ? 0
               : Failed();
  }

  long ListDirectory(const std::string& path, std::vector<std::string>& names) override {
    DIR* directory = ::opendir(path.c_str());
    if (!directory) return Failed();
    names.clear();
    errno = 0;
    while (const dirent* entry = ::readdir(directory)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const long result = errno == 0 ? 0 : Failed();
    ::closedir(directory);
    return result;
  }
};

FileSystem* installed = nullptr;

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem real;
  return real;
}

long FileSystem::TryLock(long handle) { return RealFileSystem().TryLock(handle); }
long FileSystem::Status(const std::string& path, FileStatus& status) {
  return RealFileSystem().Status(path, status);
}
long FileSystem::ReadLink(const std::string& path, std::string& target) {
  return RealFileSystem().ReadLink(path, target);
}
long FileSystem::SetMode(long handle, unsigned mode) { return RealFileSystem().SetMode(handle, mode); }
long FileSystem::SetOwner(long handle, unsigned owner, unsigned group) {
  return RealFileSystem().SetOwner(handle, owner, group);
}

long FileSystem::ListDirectory(const std::string& path, std::vector<std::string>& names) {
  return RealFileSystem().ListDirectory(path, names);
}

FileSystem& CurrentFileSystem() { return installed ? *installed : RealFileSystem(); }

FileSystem* SetFileSystem(FileSystem* fileSystem) {
  FileSystem* previous = &CurrentFileSystem();
  installed = fileSystem;
  return previous;
}
