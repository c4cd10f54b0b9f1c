#include "platform/kernel/program_launch.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

// The folder an installation of this build puts the programs in (the
// install prefix's, never a build folder): looked at last, when
// PLATFORM_PROGRAMS_DIR is not set, for copies of a program made outside
// the installation (the installer's). Nothing else is compiled in, so an
// installed program never looks into the folder it was built in, and two
// builds of the same sources in different folders are the same bytes.
#ifndef PLATFORM_INSTALLED_PROGRAMS_DIR
#define PLATFORM_INSTALLED_PROGRAMS_DIR ""
#endif

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string Joined(const std::string& folder, const std::string& name) {
  if (folder.empty()) return {};
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string PlatformProgramsFolder() {
  const char* setting = std::getenv("PLATFORM_PROGRAMS_DIR");
  if (setting && *setting) return setting;
  return PLATFORM_INSTALLED_PROGRAMS_DIR;
}

std::vector<std::string> PlatformProgramFolders() {
  std::vector<std::string> folders;
  const std::string own = ProgramFolder();
  if (!own.empty()) folders.push_back(own);
  // The setting stands in for every other folder, so that it can also say
  // "nowhere else".
  const char* setting = std::getenv("PLATFORM_PROGRAMS_DIR");
  if (setting && *setting) {
    folders.emplace_back(setting);
    return folders;
  }
  // A build's program reaches the build's programs folder through the link
  // the build left beside it; without one nothing relative to the program
  // is searched, since its parent folders may be anyone's.
  if (!own.empty()) {
    const std::string link = Joined(own, kBuildProgramsLink);
    struct stat st {};
    if (::lstat(link.c_str(), &st) == 0) folders.push_back(link);
  }
  if (*PLATFORM_INSTALLED_PROGRAMS_DIR) folders.emplace_back(PLATFORM_INSTALLED_PROGRAMS_DIR);
  return folders;
}

std::string ProgramFolder() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<size_t>(n));
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

std::string FindPlatformProgram(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {};
  for (const std::string& folder : PlatformProgramFolders()) {
    const std::string path = Joined(folder, name);
    if (IsExecutableFile(path)) return path;
  }
  return {};
}

namespace {

// Reads exactly `size` bytes; false at the end of the pipe or on an error.
bool ReadWhole(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, bytes + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// The state letter of a process in /proc (R, S, D, T, t, Z, ...), 0 when
// there is no such process. It follows the command's name in parentheses,
// which may hold blanks and parentheses itself: the last ')' ends the name.
char ProcessState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

void Reap(pid_t pid) {
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

struct Launched {
  pid_t middle = -1;
  pid_t program = -1;  // watched starts only
  int endFd = -1;      // watched starts only
};

// Starts `path` from a middle process in a session of its own, so that the
// program is never our child. The exec result comes back through a
// close-on-exec pipe: nothing read means the program runs; an errno means
// it could not start. Unwatched, the middle leaves at once and the program
// is adopted by init. Watched, the middle sends the program's pid, waits
// for it and sends its wait status; the caller ends the middle when it
// stops watching.
bool Launch(const std::string& path, const std::vector<std::string>& arguments, const std::string& workingFolder,
            bool watch, Launched* launched, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (!IsExecutableFile(path)) return fail(path + ": not an executable file");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
  int reportFds[2] = {-1, -1};
  if (watch && ::pipe2(reportFds, O_CLOEXEC) != 0) {
    const int err = errno;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return fail(std::string("pipe: ") + std::strerror(err));
  }
  const pid_t caller = ::getpid();
  const pid_t middle = ::fork();
  if (middle < 0) {
    const int err = errno;
    for (int fd : {pipeFds[0], pipeFds[1], reportFds[0], reportFds[1]})
      if (fd >= 0) ::close(fd);
    return fail(std::string("fork: ") + std::strerror(err));
  }
  if (middle == 0) {
    ::close(pipeFds[0]);
    if (watch) {
      ::close(reportFds[0]);
      // The program's end must reach our waitpid, whatever the caller did
      // with SIGCHLD.
      struct sigaction byDefault {};
      byDefault.sa_handler = SIG_DFL;
      ::sigaction(SIGCHLD, &byDefault, nullptr);
    }
    ::setsid();
    const pid_t child = ::fork();
    if (child == 0) {
      int err = 0;
      if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) {
        err = errno;
      } else {
        ::execv(path.c_str(), argv.data());
        err = errno;
      }
      (void)!::write(pipeFds[1], &err, sizeof err);
      ::_exit(127);
    }
    int err = child < 0 ? errno : 0;
    if (child < 0) (void)!::write(pipeFds[1], &err, sizeof err);
    if (!watch) ::_exit(0);
    // The watcher holds nothing of the caller's (its session's locks and
    // sockets above all: a dead caller must look dead), and goes with it.
    ::close(pipeFds[1]);
    ::close_range(3, static_cast<unsigned>(reportFds[1]) - 1, 0);
    ::close_range(static_cast<unsigned>(reportFds[1]) + 1, ~0U, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != caller) ::_exit(0);
    (void)!::write(reportFds[1], &child, sizeof child);
    if (child < 0) ::_exit(0);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    (void)!::write(reportFds[1], &status, sizeof status);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  if (watch) ::close(reportFds[1]);
  if (!watch) Reap(middle);
  int err = 0;
  const bool failed = ReadWhole(pipeFds[0], &err, sizeof err);
  ::close(pipeFds[0]);
  pid_t program = -1;
  if (watch && (!ReadWhole(reportFds[0], &program, sizeof program) || program <= 0)) {
    if (!failed) err = ECHILD;
  }
  if (failed || (watch && program <= 0)) {
    if (watch) {
      ::kill(middle, SIGKILL);
      Reap(middle);
      ::close(reportFds[0]);
    }
    return fail(path + ": " + (workingFolder.empty() ? "" : "in " + workingFolder + ": ") + std::strerror(err));
  }
  launched->middle = middle;
  if (watch) {
    launched->program = program;
    launched->endFd = reportFds[0];
    ::fcntl(launched->endFd, F_SETFL, ::fcntl(launched->endFd, F_GETFL) | O_NONBLOCK);
  }
  return true;
}

}  // namespace

bool StartDetachedProgram(const std::string& path, const std::vector<std::string>& arguments,
                          const std::string& workingFolder, std::string* error) {
  Launched launched;
  return Launch(path, arguments, workingFolder, false, &launched, error);
}

bool StartWatchedProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& workingFolder, WatchedProgram* started, std::string* error) {
  Launched launched;
  if (!Launch(path, arguments, workingFolder, true, &launched, error)) return false;
  *started = WatchedProgram();
  started->pid_ = launched.program;
  started->watcher_ = launched.middle;
  started->endFd_ = launched.endFd;
  return true;
}

WatchedProgram::~WatchedProgram() { Release(); }

WatchedProgram::WatchedProgram(WatchedProgram&& other) noexcept { *this = std::move(other); }

WatchedProgram& WatchedProgram::operator=(WatchedProgram&& other) noexcept {
  if (this != &other) {
    Release();
    pid_ = std::exchange(other.pid_, -1);
    watcher_ = std::exchange(other.watcher_, -1);
    endFd_ = std::exchange(other.endFd_, -1);
    ended_ = other.ended_;
    status_ = other.status_;
  }
  return *this;
}

void WatchedProgram::Release() {
  if (watcher_ > 0) {
    ::kill(watcher_, SIGKILL);
    Reap(watcher_);
  }
  if (endFd_ >= 0) ::close(endFd_);
  watcher_ = -1;
  endFd_ = -1;
}

bool WatchedProgram::Ended(int* waitStatus) {
  if (!ended_ && endFd_ >= 0) {
    int status = 0;
    ssize_t n;
    do n = ::read(endFd_, &status, sizeof status);
    while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(sizeof status)) {
      ended_ = true;
      status_ = status;
    } else if (n == 0) {
      // The watcher is gone without a word (someone ended it): whether the
      // program runs is all the process table can still say.
      ::close(endFd_);
      endFd_ = -1;
    }
  }
  if (!ended_ && endFd_ < 0 && pid_ > 0) {
    // A process that is gone, or a zombie nobody reaps, has ended.
    const char state = ProcessState(pid_);
    ended_ = state == 0 || state == 'Z';
  }
  if (ended_ && waitStatus) *waitStatus = status_;
  return ended_;
}

bool WatchedProgram::Stopped() {
  if (pid_ <= 0 || Ended()) return false;
  const char state = ProcessState(pid_);
  return state == 'T' || state == 't';
}
