#include "platform/session/peer_status.h"

#include <cstring>

#include "platform/session/session_core.h"

namespace session {

bool PeerAlive(pid_t pid) {
  Session* s = Current();
  if (!s) return false;
  SessionLock lock(*s);
  return !lock || CheckPeerAlive(*s, pid);
}

std::string ModuleOf(pid_t pid) {
  Session* s = Current();
  if (!s) return "?";
  SessionLock lock(*s);
  if (!lock) return "?";
  for (const PeerSlot& slot : s->table->peers) {
    if (slot.pid == pid) return std::string(ModuleNameOf(slot));
  }
  return "?";
}

}  // namespace session
