#include "platform/session/session_shell.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/kernel/program_launch.h"
#include "platform/session/messaging.h"
#include "platform/session/peer_record.h"
#include "platform/session/session_core.h"

using namespace session;

namespace {

// How long a broadcast waits for a started shell to register, and how
// often it looks.
constexpr int kRegisterWaitMs = 5000;
constexpr int kLookEveryMs = 10;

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
  if (!StartDetachedProgram(program, {}, folder.empty() ? "/" : folder, &error)) {
    std::fprintf(stderr, "platform: cannot start the shell: %s\n", error.c_str());
    return;
  }
  for (int waited = 0; waited < kRegisterWaitMs; waited += kLookEveryMs) {
    // Stay answerable meanwhile: the starting shell may send to us.
    HandleIncomingSends();
    if (SessionHasShell()) return;
    ::usleep(kLookEveryMs * 1000);
  }
  std::fprintf(stderr, "platform: the shell %s did not join the session within %d s\n", program.c_str(),
               kRegisterWaitMs / 1000);
}
