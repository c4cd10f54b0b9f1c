// Runs session_peer as a child process and talks to it line by line. Every
// read gives up after a watchdog of 10 s (the test then fails; nothing
// measures time otherwise).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

class PeerProcess {
 public:
  PeerProcess(const std::string& sessionDir, const std::string& module,
              const char* program = SESSION_PEER_PATH, const char* mode = nullptr) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      setenv("PLATFORM_SESSION_DIR", sessionDir.c_str(), 1);
      execl(program, program, module.c_str(), mode, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    readyLine_ = ReadLine();
    ready_ = readyLine_.rfind("ready", 0) == 0;
  }
  ~PeerProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(in_);
    close(out_);
  }
  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool ready() const { return ready_; }
  const std::string& readyLine() const { return readyLine_; }
  pid_t pid() const { return pid_; }

  void Write(const std::string& command) {
    std::string line = command + "\n";
    if (write(in_, line.data(), line.size()) < 0) ADD_FAILURE() << "peer gone";
  }

  std::string ReadLine() {
    std::string line;
    for (;;) {
      std::size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, 10000) <= 0) {
        ADD_FAILURE() << "watchdog: no answer from peer " << pid_;
        return "timeout";
      }
      char chunk[4096];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return "eof";
      buffered_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  std::string Call(const std::string& command) {
    Write(command);
    return ReadLine();
  }

  // Ends the peer by its "exit" command and reaps it.
  void Exit() {
    EXPECT_EQ(Call("exit"), "bye");
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  // Waits for the peer to end by itself; its exit code (-1: killed).
  int WaitExit() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  void Kill() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool ready_ = false;
  std::string readyLine_;
  std::string buffered_;
};

// What a run of spy printed on standard output, and its exit code (-1 when
// it did not exit normally).
struct SpyRun {
  int exitCode = -1;
  std::string out;
};

// Runs `spy` with `args` in the session folder and waits for it.
inline SpyRun RunSpy(const char* spyPath, const std::string& sessionDir, std::vector<std::string> args) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    setenv("PLATFORM_SESSION_DIR", sessionDir.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(spyPath)};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(spyPath, argv.data());
    _exit(127);
  }
  close(out[1]);
  SpyRun run;
  char chunk[4096];
  ssize_t n;
  while ((n = read(out[0], chunk, sizeof chunk)) > 0) run.out.append(chunk, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
