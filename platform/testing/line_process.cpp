/*
 * Runs child programs with fork and execv, their standard output read through a pipe. LineProcess
 * keeps a pipe open in each direction for a dialogue, while RunForOutput reads to end of file and
 * then collects the exit code. pid_ is positive only while the child still has to be waited for,
 * so WaitExit and Kill set it to -1 and a later Kill, such as the destructor's, does nothing.
 */
#include "platform/testing/line_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace {

// In the child, after fork: the environment, then the program.
[[noreturn]] void Exec(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& env) {
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails. _exit skips the exit handlers and unflushed stdio buffers that
  // fork copied from the parent.
  _exit(127);
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

LineProcess::LineProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env) {
  int toChild[2], fromChild[2];
  // O_CLOEXEC keeps these descriptors out of every program started later. The copies dup2 makes on
  // 0 and 1 lack the flag and survive the exec.
  if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) std::abort();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    Exec(program, args, env);
  }
  close(toChild[0]);
  close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
}

LineProcess::~LineProcess() {
  Kill();
  close(in_);
  close(out_);
}

bool LineProcess::Write(const std::string& line) {
  const std::string text = line + "\n";
  return write(in_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string LineProcess::ReadLine(int watchdogMs) {
  // One read may bring part of a line or several, so the rest waits in buffered_ for the next
  // call. Each poll gets the full watchdog time anew.
  for (;;) {
    const std::size_t end = buffered_.find('\n');
    if (end != std::string::npos) {
      std::string line = buffered_.substr(0, end);
      buffered_.erase(0, end + 1);
      return line;
    }
    pollfd fd{out_, POLLIN, 0};
    if (poll(&fd, 1, watchdogMs) <= 0) return "timeout";
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return "eof";
    buffered_.append(chunk, static_cast<std::size_t>(n));
  }
}

int LineProcess::WaitExit() {
  if (pid_ <= 0) return -1;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return ExitCode(status);
}

void LineProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

ProgramOutput RunForOutput(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    Exec(program, args, env);
  }
  // With this write end still open here, the read loop would never see end of file.
  close(out[1]);
  ProgramOutput run;
  char chunk[4096];
  ssize_t n;
  while ((n = read(out[0], chunk, sizeof chunk)) > 0) run.out.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  // Waiting comes after reading, because a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  run.exitCode = ExitCode(status);
  return run;
}
