#include "quillet/command/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/kernel/dos_file.h"
#include "quillet/store/data_file.h"

namespace fs = std::filesystem;

namespace {

// The path with links and ".." resolved as far as it exists; empty when it
// cannot be (a link loop).
fs::path Resolved(const fs::path& path) {
  std::error_code error;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
  return error ? fs::path() : resolved;
}

struct OwnFile {
  fs::path path;
  const char* what;
};

std::vector<OwnFile> OwnFiles() {
  std::vector<OwnFile> own = {{kDataFileName, "the reminder's data file"},
                              {kBackupFileName, "the backup of the reminder's data file"}};
  const fs::path data = Resolved(kDataFileName);
  if (!data.empty()) {
    own.push_back({data, "the reminder's data file"});
    own.push_back({data.parent_path() / kBackupFileName, "the backup of the reminder's data file"});
  }
  return own;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string Failed(const std::string& path) { return "cannot write " + path + ": " + std::strerror(errno); }

// A pipe or a device: written as it is, nothing to rename over.
bool WriteDirectly(const std::string& path, std::string_view text, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  int failure = fd < 0 ? errno : 0;
  if (fd >= 0) {
    if (!WriteAll(fd, text)) failure = errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
  }
  if (failure == 0) return true;
  errno = failure;
  error = Failed(path);
  return false;
}

}  // namespace

std::string ExportTargetProblem(const std::string& path) {
  const fs::path target = Resolved(path);
  for (const OwnFile& own : OwnFiles()) {
    const fs::path resolvedOwn = Resolved(own.path);
    const bool samePath = !target.empty() && !resolvedOwn.empty() && target == resolvedOwn;
    if (samePath || DosSameFile(path, own.path.string()))
      return std::string(own.what) + ", " + (resolvedOwn.empty() ? own.path : resolvedOwn).string();
  }
  return "";
}

bool WriteFileWhole(const std::string& path, std::string_view text, std::string& error) {
  // The file a link stands for, so that the link stays a link.
  fs::path target = Resolved(path);
  if (target.empty()) target = path;
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return WriteDirectly(target.string(), text, error);

  // A short name of its own: the FILE's name may be as long as a name can be.
  std::string temporary = (target.parent_path() / ".quillet-export-XXXXXX").string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    error = Failed(path);
    return false;
  }
  // The mode of the file it replaces, or of a new file (0666 less umask).
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int failure = 0;
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, text) || ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlink(temporary.c_str());
    errno = failure;
    error = Failed(path);
    return false;
  }
  // The rename lasts once the folder has reached the disk.
  const int folder = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}
