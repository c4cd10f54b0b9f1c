#include "platform/user/wait_source.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

namespace {

void Watch(int epoll, int fd) {
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  if (epoll_ctl(epoll, EPOLL_CTL_MOD, fd, &e) < 0 && errno == ENOENT) epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &e);
}

// The set holds `want` in the place of `*held` afterwards. Watched again
// even when it is the number held: a descriptor closed and opened again
// under its number has left the set by itself (the kernel drops a closed
// file).
void Follow(int epoll, int* held, int want) {
  if (*held >= 0 && *held != want) epoll_ctl(epoll, EPOLL_CTL_DEL, *held, nullptr);
  if (want >= 0) Watch(epoll, want);
  *held = want;
}

}  // namespace

void SetWaitSource(const WaitSource* source) { wm::Ctx().accessibility.waitSource = source; }

namespace wm {

CombinedWait::CombinedWait(CombinedWait&& other) noexcept
    : epoll(std::exchange(other.epoll, -1)),
      session(std::exchange(other.session, -1)),
      source(std::exchange(other.source, -1)) {}

CombinedWait& CombinedWait::operator=(CombinedWait&& other) noexcept {
  std::swap(epoll, other.epoll);
  std::swap(session, other.session);
  std::swap(source, other.source);
  return *this;
}

CombinedWait::~CombinedWait() {
  if (epoll >= 0) close(epoll);
}

int CombinedWaitDescriptor(int session, int source) {
  CombinedWait& c = Ctx().accessibility.combined;
  if (session < 0 || source < 0) {
    // Nothing to combine: the set lets go of what it held, so that a
    // descriptor closed meanwhile and opened again under the same number
    // is added afresh next time.
    if (c.epoll >= 0) {
      Follow(c.epoll, &c.session, -1);
      Follow(c.epoll, &c.source, -1);
    }
    return session < 0 ? source : session;
  }
  if (c.epoll < 0) c.epoll = epoll_create1(EPOLL_CLOEXEC);
  if (c.epoll < 0) return session;
  Follow(c.epoll, &c.session, session);
  Follow(c.epoll, &c.source, source);
  return c.epoll;
}

}  // namespace wm
