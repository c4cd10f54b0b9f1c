#include "platform/kernel/file_system.h"

#include <fcntl.h>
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

class PosixFileSystem final : public FileSystem {
 public:
  long Open(const std::string& path, OpenIntent intent) override {
    int flags = O_CLOEXEC;
    switch (intent) {
      case OpenIntent::ReadOnly: flags |= O_RDONLY; break;
      case OpenIntent::CreateOrTruncate: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
      case OpenIntent::CreateExclusive: flags |= O_WRONLY | O_CREAT | O_EXCL; break;
      case OpenIntent::Directory: flags |= O_RDONLY | O_DIRECTORY; break;
    }
    const long fd = Retrying([&] { return static_cast<long>(::open(path.c_str(), flags, 0666)); });
    if (fd >= 0 && intent != OpenIntent::ReadOnly && intent != OpenIntent::Directory && NamesProgram(path))
      MakeRunnable(fd);
    if (fd < 0 || intent != OpenIntent::ReadOnly) return fd;
    // A DOS program cannot open a directory as a file.
    struct stat info {};
    if (::fstat(static_cast<int>(fd), &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(static_cast<int>(fd));
      return -EISDIR;
    }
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
};

FileSystem* installed = nullptr;

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem real;
  return real;
}

FileSystem& CurrentFileSystem() { return installed ? *installed : RealFileSystem(); }

FileSystem* SetFileSystem(FileSystem* fileSystem) {
  FileSystem* previous = &CurrentFileSystem();
  installed = fileSystem;
  return previous;
}
