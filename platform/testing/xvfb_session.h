// A private X server for end-to-end tests: Xvfb on a free display number
// (it picks one itself and reports it through -displayfd), plus the X tools
// the tests drive it with (xdotool, xwd). Everything started here is killed
// when the session ends, and dies with the test process if that crashes.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

class XvfbSession {
 public:
  XvfbSession() = default;
  XvfbSession(const XvfbSession&) = delete;
  XvfbSession& operator=(const XvfbSession&) = delete;
  ~XvfbSession();

  // Starts the server (screen width x height, 24-bit); false with `error`
  // when Xvfb is missing or does not come up within a few seconds.
  bool Start(int width, int height, std::string* error);
  // ":N"
  const std::string& Display() const { return display_; }
  // Ends the server at once (SIGKILL), as a crash, a logout or a cut ssh
  // link ends it for its clients: their connections close.
  void KillServer();

  struct Result {
    int status = -1;  // exit status, or -1 when it could not run or was killed
    std::string out;
  };
  // Runs a tool on this display and waits for it (argv[0] looked up in
  // PATH; no shell). Killed after `timeoutMs`.
  Result Run(const std::vector<std::string>& argv, int timeoutMs = 10000);

  // Starts a program on this display with extra environment settings (an
  // empty value removes the setting) and returns its process id; it is
  // killed with the session if still running.
  pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::string& stderrFile);
  // Waits for a spawned program; its exit status, or -1 when it had to be
  // killed after `timeoutMs`.
  int WaitExit(pid_t pid, int timeoutMs);

 private:
  pid_t server_ = -1;
  std::string display_;
  std::vector<pid_t> children_;
};

// Whether an executable of this name is on PATH.
bool HaveTool(const std::string& name);
