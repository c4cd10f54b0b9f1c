#include "platform/session/session_shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/program_launch.h"
#include "platform/session/answer_wait.h"
#include "platform/session/messaging.h"
#include "platform/session/peer_record.h"
#include "platform/session/session_core.h"

using namespace session;

namespace {

// How often a broadcast looks whether the shell it started has registered.
constexpr int kLookEveryMs = 10;

// The most a broadcast waits for a shell that runs and does not register
// (hung before its window): PLATFORM_SHELL_START_WAIT_MS, else 60 s. One
// that reads a large groups file on a loaded machine registers well before.
std::chrono::milliseconds StartPatience() {
  if (const char* named = std::getenv("PLATFORM_SHELL_START_WAIT_MS"); named && *named) {
    const long ms = std::strtol(named, nullptr, 10);
    if (ms > 0) return std::chrono::milliseconds(ms);
  }
  return std::chrono::seconds(60);
}

// The two cheap tests come first, so CheckPeerAlive, which removes the slot and files of a dead
// process, runs just for slots marked as shell.
bool IsLiveShell(Session& s, const PeerSlot& slot) {
  return slot.pid != 0 && (slot.flags & kPeerIsShell) && CheckPeerAlive(s, slot.pid);
}

// The program PLATFORM_SHELL names, "" for none (or "none").
std::string ShellProgram() {
  const char* setting = std::getenv("PLATFORM_SHELL");
  const std::string name = setting && *setting ? setting : "progman";
  if (name == "none") return {};
  if (name.find('/') == std::string::npos) return FindPlatformProgram(name);
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) ? std::string(resolved) : name;
}

long Milliseconds(std::chrono::steady_clock::duration d) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
}

// Waits while the started shell runs and has not registered, answering
// what others send meanwhile (the starting shell may send to us). Gives up
// at once when it ends, once it has stayed stopped for the session's
// answer wait (a stopped process does not start), and after StartPatience
// when it runs but never registers; each time stderr says which.
void WaitForStartedShell(const std::string& program, WatchedProgram& shell) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const auto patience = StartPatience();
  const auto stoppedPatience = AnswerPatience();
  bool stopped = false;
  Clock::time_point stoppedSince{};
  const char* name = program.c_str();
  const int pid = static_cast<int>(shell.Pid());
  for (;;) {
    HandleIncomingSends();
    if (SessionHasShell()) return;
    int status = -1;
    if (shell.Ended(&status)) {
      // Another shell may have registered just before this one saw it and left.
      if (SessionHasShell()) return;
      if (status != -1 && WIFEXITED(status))
        std::fprintf(stderr, "platform: the shell %s exited with status %d before it joined the session\n", name,
                     WEXITSTATUS(status));
      else if (status != -1 && WIFSIGNALED(status))
        std::fprintf(stderr, "platform: the shell %s was ended by signal %d (%s) before it joined the session\n",
                     name, WTERMSIG(status), strsignal(WTERMSIG(status)));
      else
        std::fprintf(stderr, "platform: the shell %s ended before it joined the session\n", name);
      return;
    }
    const Clock::time_point now = Clock::now();
    if (!shell.Stopped()) {
      stopped = false;
    } else if (!stopped) {
      stopped = true;
      stoppedSince = now;
    }
    if (stopped && now - stoppedSince >= stoppedPatience) {
      std::fprintf(stderr,
                   "platform: the shell %s (process %d) is stopped and has not joined the session; "
                   "not waited for after %ld ms stopped\n",
                   name, pid, Milliseconds(now - stoppedSince));
      return;
    }
    if (now - start >= patience) {
      std::fprintf(stderr,
                   "platform: the shell %s (process %d) runs but has not registered in the session after %.1f s; "
                   "not waited for any longer\n",
                   name, pid, Milliseconds(now - start) / 1000.0);
      return;
    }
    ::usleep(kLookEveryMs * 1000);
  }
}

}  // namespace

bool RegisterSessionShell() {
  Session* s = Current();
  if (!s) return false;
  SessionLock lock(*s);
  PeerSlot* own = nullptr;
  for (PeerSlot& slot : s->table->peers) {
    if (slot.pid == s->pid)
      own = &slot;
    else if (IsLiveShell(*s, slot))
      return false;
  }
  if (!own) return false;
  own->flags |= kPeerIsShell;
  WritePeerRecord(s->peerLockFd, *own);  // kept when the table is cut short
  return true;
}

bool SessionHasShell() {
  Session* s = Current();
  if (!s) return false;
  SessionLock lock(*s);
  for (const PeerSlot& slot : s->table->peers)
    if (IsLiveShell(*s, slot)) return true;
  return false;
}

void EnsureSessionShell() {
  const char* setting = std::getenv("PLATFORM_SHELL");
  if (setting && std::string(setting) == "none") return;
  if (SessionHasShell()) return;
  const std::string program = ShellProgram();
  if (program.empty()) {
    std::fprintf(stderr, "platform: no shell program \"%s\" to start\n", setting && *setting ? setting : "progman");
    return;
  }
  std::string error;
  const std::string folder = program.substr(0, program.find_last_of('/'));
  WatchedProgram shell;
  if (!StartWatchedProgram(program, {}, folder.empty() ? "/" : folder, &shell, &error)) {
    std::fprintf(stderr, "platform: cannot start the shell: %s\n", error.c_str());
    return;
  }
  WaitForStartedShell(program, shell);
}
