/*
 * Runs a private X server and its client programs as child processes. Start forks Xvfb and reads
 * the display number it reports through a pipe into display_, which Run and Spawn then export as
 * DISPLAY, so Start has to succeed first. Run collects a tool's standard output and reaps it
 * before returning. Spawn only records the process id in children_, where it stays until WaitExit
 * or the destructor reaps it.
 */
#include "platform/testing/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// The pointers borrow the strings of argv, which must stay alive until the exec call. The closing
// null is how execvp finds the end: two arguments give three entries.
std::vector<char*> ArgvPointers(const std::vector<std::string>& argv) {
  std::vector<char*> out;
  for (const std::string& a : argv) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// In the child after fork: dies with the test process, own process group.
void DetachChild() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A group of its own lets a kill of the negative process id also reach processes the child has
  // started.
  setpgid(0, 0);
}

// Waits up to `timeoutMs` for `pid`; kills its group when it takes longer.
int WaitOrKill(pid_t pid, int timeoutMs) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int status = 0;
  while (true) {
    // WNOHANG returns 0 while the child still runs. Because this comes before the deadline check,
    // a child that has already exited gives its real status even with a timeout of 0.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (done < 0) return -1;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The second kill covers a child that has not yet reached setpgid and so leads no group. The
  // wait after it reaps the child, leaving no zombie.
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

}  // namespace

bool HaveTool(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= dirs.size()) {
    // For the last entry find gives npos, which min turns into the length of the string; start
    // then passes that length and ends the loop.
    const std::size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

XvfbSession::~XvfbSession() {
  // Programs already collected by WaitExit are no longer in this list, so their process ids are
  // not signalled again.
  for (pid_t child : children_) {
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  if (server_ > 0) {
    // SIGTERM lets Xvfb remove its lock file and socket, which SIGKILL would leave behind.
    kill(server_, SIGTERM);
    if (WaitOrKill(server_, 2000) == -1) kill(server_, SIGKILL);
  }
}

void XvfbSession::KillServer() {
  if (server_ <= 0) return;
  kill(server_, SIGKILL);
  waitpid(server_, nullptr, 0);
  // Clearing the id makes a second call, and the destructor, skip a process that is already
  // reaped.
  server_ = -1;
}

bool XvfbSession::Start(int width, int height, std::string* error) {
  if (!HaveTool("Xvfb")) {
    if (error) *error = "Xvfb is not installed";
    return false;
  }
  int fds[2];
  // Close-on-exec keeps both pipe ends out of the programs that are started. A stray copy of the
  // write end would hold back end of file.
  if (pipe2(fds, O_CLOEXEC) != 0) {
    if (error) *error = "pipe failed";
    return false;
  }
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const pid_t pid = fork();
  if (pid == 0) {
    DetachChild();
    const int fd = dup(fds[1]);  // without close-on-exec, for Xvfb
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // -noreset keeps the server from resetting when its last client leaves, as happens between two
    // tools run one after the other.
    const std::vector<std::string> argv = {"Xvfb", "-displayfd", std::to_string(fd), "-screen", "0", screen,
                                           "-nolisten", "tcp", "-noreset", "-dpi", "96"};
    execvp("Xvfb", ArgvPointers(argv).data());
    // Reached only when exec fails. _exit skips the exit handlers and buffered output that fork
    // copied from the test process.
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    if (error) *error = "fork failed";
    return false;
  }
  // Stored before the number is known, so that the destructor also ends a server whose start
  // failed.
  server_ = pid;
  // Xvfb writes the display number followed by a newline once it accepts
  // connections.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  // The number may arrive in pieces, and only the newline shows it is complete: "1" followed by
  // "2\n" must give ":12". The short poll lets the deadline be checked between reads.
  while (number.find('\n') == std::string::npos && Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    if (error) *error = "Xvfb did not report a display number";
    return false;
  }
  display_ = ":" + number.substr(0, number.find('\n'));
  return true;
}

XvfbSession::Result XvfbSession::Run(const std::vector<std::string>& argv, int timeoutMs) {
  Result result;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return result;
  const pid_t pid = fork();
  if (pid == 0) {
    DetachChild();
    // The copy made by dup2 lacks the close-on-exec flag, so standard output stays connected to
    // the pipe after exec.
    dup2(fds[1], 1);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    setenv("DISPLAY", display_.c_str(), 1);
    execvp(argv[0].c_str(), ArgvPointers(argv).data());
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return result;
  }
  // One deadline covers both reading and exiting. Output is drained while the tool runs, since a
  // full pipe would block it.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // If output ends after 3000 of 10000 ms, about 7000 ms remain for the exit. A passed deadline
  // counts as 0.
  const int remaining = static_cast<int>(
      std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count()));
  result.status = WaitOrKill(pid, remaining);
  return result;
}

pid_t XvfbSession::Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                         const std::string& stderrFile) {
  const pid_t pid = fork();
  if (pid == 0) {
    DetachChild();
    if (!stderrFile.empty()) {
      const int fd = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (fd >= 0) dup2(fd, 2);
    }
    setenv("DISPLAY", display_.c_str(), 1);
    // Applied after DISPLAY, so an entry of that name overrides the session's display or removes
    // it.
    for (const auto& [name, value] : env) {
      if (value.empty()) unsetenv(name.c_str());
      else setenv(name.c_str(), value.c_str(), 1);
    }
    execvp(argv[0].c_str(), ArgvPointers(argv).data());
    _exit(127);
  }
  // A failed fork gives -1, which must stay out of the list: kill with -1 signals every process
  // the user may signal.
  if (pid > 0) children_.push_back(pid);
  return pid;
}

int XvfbSession::WaitExit(pid_t pid, int timeoutMs) {
  const int status = WaitOrKill(pid, timeoutMs);
  // Once reaped, the id may be given to an unrelated process, so the destructor must not find it
  // here.
  children_.erase(std::remove(children_.begin(), children_.end(), pid), children_.end());
  return status;
}
