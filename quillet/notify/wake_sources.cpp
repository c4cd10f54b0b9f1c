#include "quillet/notify/wake_sources.h"

#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

FolderWatch::FolderWatch(const std::string& folder, std::string name) : name_(std::move(name)) {
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  watch_ = inotify_add_watch(fd_, folder.c_str(),
                             IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB);
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderWatch::FileTouched() {
  bool touched = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, sizeof buffer);
    if (got <= 0) return touched;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_Q_OVERFLOW) touched = true;
      if (event->len > 0 && name_ == event->name) touched = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

MidnightTimer::MidnightTimer() { fd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC); }

MidnightTimer::~MidnightTimer() {
  if (fd_ >= 0) ::close(fd_);
}

bool MidnightTimer::Arm(std::time_t instant) {
  itimerspec when{};
  when.it_value.tv_sec = instant;
  // CANCEL_ON_SET: a clock set by hand, or by time synchronisation in a
  // jump, wakes the timer, and the day is looked at again.
  return fd_ >= 0 && timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr) == 0;
}

void MidnightTimer::Acknowledge() {
  std::uint64_t expirations = 0;
  // Fails with ECANCELED after a clock change; either way the timer is
  // armed again by the caller.
  (void)!::read(fd_, &expirations, sizeof expirations);
}
