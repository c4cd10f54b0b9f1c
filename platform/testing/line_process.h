// LineProcess: a program started as a child and talked to line by line
// over its standard input and output (the session's test peers). Every
// read gives up after a watchdog (then "timeout"; "eof" when the child
// closed its output); the child is killed when the object goes.
//   RunForOutput: a program run to its end, with what it printed.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

class LineProcess {
 public:
  // Starts `program` with `args`; `env` is added to the environment.
  LineProcess(const std::string& program, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& env);
  ~LineProcess();
  LineProcess(const LineProcess&) = delete;
  LineProcess& operator=(const LineProcess&) = delete;

  pid_t pid() const { return pid_; }

  // False when the child is gone.
  bool Write(const std::string& line);
  std::string ReadLine(int watchdogMs = 10000);
  std::string Call(const std::string& command) {
    Write(command);
    return ReadLine();
  }

  // Waits for the child to end by itself; its exit code (-1: killed).
  int WaitExit();
  void Kill();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
};

struct ProgramOutput {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
};

// Runs `program` with `args` and `env` added, and waits for it.
ProgramOutput RunForOutput(const std::string& program, const std::vector<std::string>& args,
                           const std::map<std::string, std::string>& env);
