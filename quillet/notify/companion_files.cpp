#include "quillet/notify/companion_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

std::string LockPath(const std::string& folder) { return folder + "/" + kCompanionLockName; }

pid_t ReadProcessId(int fd) {
  char text[32] = {};
  const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
  if (got <= 0) return 0;
  const long id = std::strtol(text, nullptr, 10);
  return id > 0 ? static_cast<pid_t>(id) : 0;
}

// Whether process `id` runs the companion (its name, as the kernel keeps it),
// so that a reused id is never signalled.
bool IsCompanionProcess(pid_t id) {
  std::ifstream comm("/proc/" + std::to_string(id) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name == kCompanionProgram;
}

}  // namespace

std::optional<std::string> CompanionStateFolder(const EnvironmentReader& environment) {
  const char* stateHome = environment("XDG_STATE_HOME");
  if (stateHome && stateHome[0] == '/') return std::string(stateHome) + "/quillet";
  const char* home = environment("HOME");
  if (home && *home) return std::string(home) + "/.local/state/quillet";
  return std::nullopt;
}

int TakeCompanionLock(const std::string& folder, pid_t& holder, std::string& error) {
  holder = 0;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const int fd = ::open(LockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = LockPath(folder) + ": " + std::strerror(errno);
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    holder = ReadProcessId(fd);
    if (errno != EWOULDBLOCK) error = LockPath(folder) + ": " + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  const std::string id = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, id.data(), id.size(), 0) != static_cast<ssize_t>(id.size())) {
    // The lock holds all the same; `quillet notify off` then cannot name
    // the process, and says so.
    error = LockPath(folder) + ": cannot write the process id: " + std::strerror(errno);
  }
  return fd;
}

std::optional<pid_t> RunningCompanion(const std::string& folder) {
  const int fd = ::open(LockPath(folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::optional<pid_t> running;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) running = ReadProcessId(fd);
  ::close(fd);
  return running;
}

bool EndCompanion(const std::string& folder) {
  const std::optional<pid_t> running = RunningCompanion(folder);
  if (!running) return true;
  if (*running <= 0 || !IsCompanionProcess(*running) || ::kill(*running, SIGTERM) != 0) return false;
  for (int waited = 0; waited < 50; ++waited) {
    if (!RunningCompanion(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}
