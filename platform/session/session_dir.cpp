#include "platform/session/session_dir.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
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

namespace {

// The longest name a process's socket gets in the folder ("/peer-",
// a pid of up to ten digits, ".sock"), and what a socket address holds.
constexpr std::size_t kLongestSocketName = 6 + 10 + 5;
constexpr std::size_t kSocketPathRoom = sizeof(sockaddr_un::sun_path) - 1;

// Makes the folder when missing and checks it; the path, or empty. A path
// too long for the sockets in it is refused here: the session would
// otherwise be joined and then no message could reach this process.
std::string OpenAt(std::string path, std::string* error) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() + kLongestSocketName > kSocketPathRoom) {
    *error = path + ": too long for the session's sockets (at most " +
             std::to_string(kSocketPathRoom - kLongestSocketName) + " characters)";
    return {};
  }
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    *error = path + ": " + std::strerror(errno);
    return {};
  }
  if (!IsPrivateDirectory(path, error)) return {};
  return path;
}

// Where this user's programs meet when the usual folder is taken: a folder
// in the home directory, which nobody else can plant.
std::string FallbackLocation() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return std::string(home) + "/.platform-session";
}

}  // namespace

std::string OpenSessionDirectory(std::string* error) {
  const char* named = std::getenv("PLATFORM_SESSION_DIR");
  std::string path = OpenAt(DefaultLocation(), error);
  if (!path.empty() || (named && *named)) return path;
  // The usual folder cannot be used (another user made it first, say):
  // running alone without a word would look like a broken session, so the
  // reason goes to stderr and the session moves to a folder of this user.
  const std::string fallback = FallbackLocation();
  std::string fallbackError;
  path = fallback.empty() ? std::string() : OpenAt(fallback, &fallbackError);
  if (path.empty()) {
    std::fprintf(stderr, "platform: cannot use the session folder %s%s%s\n", error->c_str(),
                 fallback.empty() ? "" : "; nor ", fallbackError.c_str());
    if (!fallbackError.empty()) *error += "; " + fallbackError;
    return {};
  }
  std::fprintf(stderr, "platform: cannot use the session folder %s; using %s instead\n",
               error->c_str(), path.c_str());
  error->clear();
  return path;
}

}  // namespace session
