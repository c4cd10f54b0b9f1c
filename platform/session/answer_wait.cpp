#include "platform/session/answer_wait.h"

#include <cstdlib>
#include <linux/sockios.h>
#include <sys/ioctl.h>

namespace session {

std::chrono::milliseconds AnswerPatience() {
  if (const char* named = std::getenv("PLATFORM_SESSION_ANSWER_WAIT_MS"); named && *named) {
    const long ms = std::strtol(named, nullptr, 10);
    if (ms > 0) return std::chrono::milliseconds(ms);
  }
  return std::chrono::milliseconds(5000);
}

long UnreadBytes(int fd) {
  // On a Unix socket the send queue counts what the receiver has not read:
  // a packet leaves it when the receiver takes it.
  int bytes = 0;
  return ioctl(fd, SIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

}  // namespace session
