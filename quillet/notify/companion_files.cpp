#include "quillet/notify/companion_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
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

// The kernel's flag of a task that has begun to exit (include/linux/sched.h).
constexpr unsigned long kProcessExiting = 0x00000004;
// How long a lock held by no live companion is waited for.
constexpr int kLockLooks = 40;
constexpr std::chrono::milliseconds kLockLookPause{50};

// Whether process `id` is a live companion, so that a reused id is never
// signalled and an ending one is never taken for the running copy.
bool IsLiveCompanion(pid_t id) {
  if (id <= 0) return false;
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string line;
  return std::getline(stat, line) && StatIsLiveCompanion(line);
}

// Whether the lock is held, and the id the file names.
bool LockHeld(const std::string& folder, pid_t& named) {
  const int fd = ::open(LockPath(folder).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
  named = held ? ReadProcessId(fd) : 0;
  ::close(fd);
  return held;
}

}  // namespace

bool StatIsLiveCompanion(std::string_view stat) {
  // "pid (name) state ppid pgrp session tty_nr tpgid flags ...": the name
  // may hold blanks and parentheses, so it ends at the last ')'.
  const std::size_t open = stat.find('(');
  const std::size_t close = stat.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return false;
  if (stat.substr(open + 1, close - open - 1) != kCompanionProgram) return false;
  std::istringstream fields{std::string(stat.substr(close + 1))};
  std::string state;
  long skipped = 0;
  unsigned long flags = 0;
  if (!(fields >> state)) return false;
  for (int field = 0; field < 5; ++field) fields >> skipped;  // ppid to tpgid
  if (!(fields >> flags)) return false;
  return state != "Z" && state != "X" && state != "x" && (flags & kProcessExiting) == 0;
}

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
  pid_t named = 0;
  for (int looked = 1;; ++looked) {
    if (!LockHeld(folder, named)) return std::nullopt;
    if (IsLiveCompanion(named) || looked == kLockLooks) return named;
    std::this_thread::sleep_for(kLockLookPause);
  }
}

bool EndCompanion(const std::string& folder) {
  const std::optional<pid_t> running = RunningCompanion(folder);
  if (!running) return true;
  if (!IsLiveCompanion(*running) || ::kill(*running, SIGTERM) != 0) return false;
  for (int waited = 0; waited < 50; ++waited) {
    if (!RunningCompanion(folder)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}
