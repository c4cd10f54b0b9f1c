// Runs session_peer (or another peer program) as a child process in a
// session folder and talks to it line by line (platform/testing's
// LineProcess); a read that the watchdog ends, or a peer that is gone,
// fails the test. RunSpy runs spy there and collects what it printed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/line_process.h"

class PeerProcess {
 public:
  PeerProcess(const std::string& sessionDir, const std::string& module,
              const char* program = SESSION_PEER_PATH, const char* mode = nullptr)
      : process_(program, Arguments(module, mode), {{"PLATFORM_SESSION_DIR", sessionDir}}) {
    readyLine_ = ReadLine();
    ready_ = readyLine_.rfind("ready", 0) == 0;
  }

  bool ready() const { return ready_; }
  const std::string& readyLine() const { return readyLine_; }
  pid_t pid() const { return process_.pid(); }

  void Write(const std::string& command) {
    if (!process_.Write(command)) ADD_FAILURE() << "peer gone";
  }
  std::string ReadLine(int watchdogMs = 10000) {
    std::string line = process_.ReadLine(watchdogMs);
    if (line == "timeout") ADD_FAILURE() << "watchdog: no answer from peer " << pid();
    return line;
  }
  std::string Call(const std::string& command) {
    Write(command);
    return ReadLine();
  }

  // Ends the peer by its "exit" command and reaps it.
  void Exit() {
    EXPECT_EQ(Call("exit"), "bye");
    process_.WaitExit();
  }
  // Waits for the peer to end by itself; its exit code (-1: killed).
  int WaitExit() { return process_.WaitExit(); }
  void Kill() { process_.Kill(); }

 private:
  static std::vector<std::string> Arguments(const std::string& module, const char* mode) {
    std::vector<std::string> args{module};
    if (mode) args.push_back(mode);
    return args;
  }

  LineProcess process_;
  bool ready_ = false;
  std::string readyLine_;
};

// What a run of spy printed on standard output, and its exit code (-1 when
// it did not exit normally).
using SpyRun = ProgramOutput;

// Runs `spy` with `args` in the session folder and waits for it.
inline SpyRun RunSpy(const char* spyPath, const std::string& sessionDir, std::vector<std::string> args) {
  return RunForOutput(spyPath, args, {{"PLATFORM_SESSION_DIR", sessionDir}});
}
