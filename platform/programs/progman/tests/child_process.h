// Running the programs of a test across processes: a program run to its
// end with its standard output captured (a watchdog of 20 s kills it and
// fails the test), and a bounded wait for a condition that another process
// brings about.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

struct ChildRun {
  int exitCode = -1;
  std::string out;
};

inline ChildRun RunChild(std::vector<std::string> argv, int watchdogMs = 20000) {
  int out[2];
  if (pipe(out) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  // Read until the child has ended: a program it started (the shell) may
  // hold the pipe open much longer.
  ChildRun run;
  int status = 0;
  bool ended = false;
  for (int quiet = 0; !ended;) {
    pollfd fd{out[0], POLLIN, 0};
    const int ready = poll(&fd, 1, 20);
    if (ready > 0) {
      char chunk[4096];
      const ssize_t n = read(out[0], chunk, sizeof chunk);
      if (n > 0) {
        run.out.append(chunk, static_cast<size_t>(n));
        quiet = 0;
        continue;
      }
    }
    ended = waitpid(pid, &status, WNOHANG) == pid;
    if (ended) {
      // What it wrote before it ended is still in the pipe.
      while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
        char chunk[4096];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) break;
        run.out.append(chunk, static_cast<size_t>(n));
      }
    } else if ((quiet += 20) >= watchdogMs) {
      ADD_FAILURE() << "watchdog: " << argv[0] << " gave no output for " << watchdogMs << " ms";
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      ended = true;
    } else if (ready > 0) {
      // End of file or error on the pipe while the child runs: wait for it.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  close(out[0]);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Looks every 20 ms until `done` holds, for at most `limitMs`; whether it did.
// Only for what another process does in its own time, never to measure.
inline bool EventuallyTrue(const std::function<bool()>& done, int limitMs = 10000) {
  for (int waited = 0; waited < limitMs; waited += 20) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}
