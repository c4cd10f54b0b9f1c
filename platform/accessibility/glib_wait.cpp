#include "platform/accessibility/glib_wait.h"

#include <glib.h>
#include <poll.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <vector>

namespace a11y {

struct GlibWait::State {
  GMainContext* context = nullptr;
  int epoll = -1;
  std::vector<GPollFD> fds;
  std::map<int, std::uint32_t> watched;  // what the epoll set holds
  gint priority = 0;
  bool prepared = false;
  bool dispatching = false;
};

namespace {

std::uint32_t EpollEvents(gushort glibEvents) {
  std::uint32_t events = 0;
  if (glibEvents & G_IO_IN) events |= EPOLLIN;
  if (glibEvents & G_IO_PRI) events |= EPOLLPRI;
  if (glibEvents & G_IO_OUT) events |= EPOLLOUT;
  return events;
}

}  // namespace

GlibWait::GlibWait() : state_(new State) {
  state_->context = g_main_context_default();
  g_main_context_acquire(state_->context);
  state_->epoll = epoll_create1(EPOLL_CLOEXEC);
}

GlibWait::~GlibWait() {
  if (state_->prepared) g_main_context_check(state_->context, state_->priority, state_->fds.data(),
                                              static_cast<gint>(state_->fds.size()));
  g_main_context_release(state_->context);
  if (state_->epoll >= 0) close(state_->epoll);
  delete state_;
}

int GlibWait::Prepare(int* timeoutMs) {
  State& s = *state_;
  // A wait inside a dispatch (a modal loop a callback opened) leaves GLib
  // alone: its sources are running.
  if (s.dispatching || s.prepared) return -1;
  const bool ready = g_main_context_prepare(s.context, &s.priority);
  gint glibTimeout = -1;
  for (;;) {
    const gint n = g_main_context_query(s.context, s.priority, &glibTimeout, s.fds.data(),
                                        static_cast<gint>(s.fds.size()));
    if (n <= static_cast<gint>(s.fds.size())) {
      s.fds.resize(static_cast<std::size_t>(n));
      break;
    }
    s.fds.resize(static_cast<std::size_t>(n));
  }
  s.prepared = true;
  if (ready) glibTimeout = 0;
  if (glibTimeout >= 0 && (*timeoutMs < 0 || glibTimeout < *timeoutMs)) *timeoutMs = glibTimeout;

  // The epoll set follows GLib's descriptors (merged by descriptor).
  std::map<int, std::uint32_t> wanted;
  for (const GPollFD& p : s.fds)
    if (p.fd >= 0) wanted[p.fd] |= EpollEvents(p.events);
  for (auto it = s.watched.begin(); it != s.watched.end();) {
    if (!wanted.count(it->first)) {
      epoll_ctl(s.epoll, EPOLL_CTL_DEL, it->first, nullptr);
      it = s.watched.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [fd, events] : wanted) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    // Every time, even with the same number and events: a descriptor
    // closed and opened again under its number has left the set by itself
    // (the kernel drops a closed file), and is added again.
    if (epoll_ctl(s.epoll, EPOLL_CTL_MOD, fd, &e) < 0 && errno == ENOENT) epoll_ctl(s.epoll, EPOLL_CTL_ADD, fd, &e);
    s.watched[fd] = events;
  }
  return s.epoll;
}

void GlibWait::Dispatch() {
  State& s = *state_;
  if (!s.prepared) return;
  // What is ready now, as GLib's own poll would have told it.
  if (!s.fds.empty()) {
    std::vector<pollfd> p(s.fds.size());
    for (std::size_t i = 0; i < s.fds.size(); ++i) p[i] = pollfd{s.fds[i].fd, static_cast<short>(s.fds[i].events), 0};
    poll(p.data(), p.size(), 0);
    for (std::size_t i = 0; i < s.fds.size(); ++i) s.fds[i].revents = static_cast<gushort>(p[i].revents);
  }
  s.prepared = false;
  if (g_main_context_check(s.context, s.priority, s.fds.data(), static_cast<gint>(s.fds.size()))) {
    s.dispatching = true;
    g_main_context_dispatch(s.context);
    s.dispatching = false;
  }
}

}  // namespace a11y
