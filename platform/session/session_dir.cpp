#include "platform/session/session_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace session {

namespace {

std::string DefaultLocation() {
  if (const char* named = std::getenv("PLATFORM_SESSION_DIR"); named && *named) return named;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::string(runtime) + "/platform-session";
  return "/tmp/platform-session-" + std::to_string(geteuid());
}

}  // namespace

bool IsPrivateDirectory(const std::string& path, std::string* error) {
  struct stat info {};
  // lstat: a symbolic link planted in place of the folder is refused.
  if (lstat(path.c_str(), &info) != 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    *error = path + ": not a directory";
    return false;
  }
  if (info.st_uid != geteuid()) {
    *error = path + ": owned by another user";
    return false;
  }
  if ((info.st_mode & 077) != 0) {
    *error = path + ": open to group or others (must be mode 0700)";
    return false;
  }
  return true;
}

std::string OpenSessionDirectory(std::string* error) {
  std::string path = DefaultLocation();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = path + ": " + std::strerror(errno);
    return {};
  }
  if (!IsPrivateDirectory(path, error)) return {};
  return path;
}

}  // namespace session
