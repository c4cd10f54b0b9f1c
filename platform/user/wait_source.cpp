#include "platform/user/wait_source.h"

#include <sys/epoll.h>
#include <unistd.h>

#include "platform/user/wm_internal.h"

namespace {

const WaitSource* installed = nullptr;
// The session's descriptor and the source's, watched as one.
int combined = -1;
int combinedSession = -1, combinedSource = -1;

void Watch(int fd) {
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  epoll_ctl(combined, EPOLL_CTL_ADD, fd, &e);
}

}  // namespace

void SetWaitSource(const WaitSource* source) { installed = source; }

namespace wm {

const WaitSource* CurrentWaitSource() { return installed; }

int CombinedWaitDescriptor(int session, int source) {
  if (session < 0) return source;
  if (source < 0) return session;
  if (combined < 0) combined = epoll_create1(EPOLL_CLOEXEC);
  if (combined < 0) return session;
  if (session != combinedSession) {
    if (combinedSession >= 0) epoll_ctl(combined, EPOLL_CTL_DEL, combinedSession, nullptr);
    Watch(session);
    combinedSession = session;
  }
  if (source != combinedSource) {
    if (combinedSource >= 0) epoll_ctl(combined, EPOLL_CTL_DEL, combinedSource, nullptr);
    Watch(source);
    combinedSource = source;
  }
  return combined;
}

}  // namespace wm
