#include "quillet/notify/session_bus_wait.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "quillet/notify/bus_address.h"

namespace {

constexpr int kFirstBackoffSeconds = 1;
constexpr int kLongestBackoffSeconds = 60;
constexpr int kQuickTries = 10;
constexpr int kQuickTryMs = 200;

// A folder made or moved in, removed or moved away; the watched folder
// itself removed or moved.
constexpr std::uint32_t kWatchMask = IN_CREATE | IN_MOVED_TO | IN_DELETE | IN_MOVED_FROM | IN_ATTRIB |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string BackoffText() {
  return ": trying again after " + std::to_string(kFirstBackoffSeconds) +
         " s, then twice as long after each try, up to every " + std::to_string(kLongestBackoffSeconds) + " s";
}

}  // namespace

SessionBusWait::SessionBusWait(const EnvironmentReader& environment) {
  timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  const std::optional<std::string> socket = SessionBusSocketFile(environment);
  if (!socket) {
    UseTimer(WhyNoSocketFile(environment));
    return;
  }
  socket_ = *socket;
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) {
    UseTimer("cannot watch for " + socket_ + " (" + std::strerror(errno) + ")");
    return;
  }
  if (!Watch()) return;
  description_ = "waiting for " + socket_ + " to appear";
  // A file there already is a daemon about to listen, or one that has
  // died: a few tries, then its folder's changes.
  if (SocketThere()) {
    quickTries_ = kQuickTries;
    ArmTimer(kQuickTryMs);
  }
}

SessionBusWait::~SessionBusWait() {
  if (inotify_ >= 0) ::close(inotify_);
  if (timer_ >= 0) ::close(timer_);
}

bool SessionBusWait::Watch() {
  // A folder below the one watched may appear between the look and the
  // watch: the look is repeated until it finds the folder watched.
  for (int looks = 0; looks < 64; ++looks) {
    const SocketWatchPlace place = NearestWatchPlace(socket_, &IsFolder);
    awaited_ = place.next;
    if (watch_ >= 0 && place.folder == watchedFolder_) return true;
    if (watch_ >= 0) inotify_rm_watch(inotify_, watch_);
    watch_ = inotify_add_watch(inotify_, place.folder.c_str(), kWatchMask);
    watchedFolder_ = place.folder;
    if (watch_ < 0 && errno != ENOENT && errno != ENOTDIR) {
      UseTimer("cannot watch " + place.folder + " for " + socket_ + " (" + std::strerror(errno) + ")");
      return false;
    }
  }
  // Folders that keep coming and going faster than they can be watched.
  UseTimer("cannot keep a watch for " + socket_);
  return false;
}

bool SessionBusWait::FolderEventsConcernTheSocket() {
  bool concerned = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(inotify_, buffer, sizeof buffer);
    if (got <= 0) return concerned;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) concerned = true;
      if (event->wd != watch_) continue;  // of a folder watched before
      if (event->mask & IN_IGNORED) watch_ = -1;  // the kernel dropped the watch
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) concerned = true;
      if (event->len > 0 && awaited_ == event->name) concerned = true;
    }
  }
}

bool SessionBusWait::TryNow(short folderEvents, short timerEvents) {
  bool tryNow = false;
  if (timer_ >= 0 && timerEvents) {
    std::uint64_t expirations = 0;
    tryNow = ::read(timer_, &expirations, sizeof expirations) > 0;
  }
  if (inotify_ >= 0 && backoffSeconds_ == 0 && folderEvents && FolderEventsConcernTheSocket() && Watch() &&
      SocketThere()) {
    quickTries_ = kQuickTries;
    tryNow = true;
  }
  return tryNow;
}

void SessionBusWait::TryFailed() {
  if (backoffSeconds_ > 0) {
    backoffSeconds_ = std::min(backoffSeconds_ * 2, kLongestBackoffSeconds);
    ArmTimer(backoffSeconds_ * 1000);
  } else if (quickTries_ > 0) {
    --quickTries_;
    ArmTimer(kQuickTryMs);
  }
}

void SessionBusWait::UseTimer(const std::string& why) {
  if (inotify_ >= 0) ::close(inotify_);
  inotify_ = watch_ = -1;
  // Said at the start; a folder that cannot be watched later has a line of
  // its own.
  if (!description_.empty()) std::fprintf(stderr, "quillet-notify: %s\n", (why + BackoffText()).c_str());
  description_ = why + BackoffText();
  backoffSeconds_ = kFirstBackoffSeconds;
  ArmTimer(backoffSeconds_ * 1000);
}

void SessionBusWait::ArmTimer(int milliseconds) {
  itimerspec when{};
  when.it_value.tv_sec = milliseconds / 1000;
  when.it_value.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000;
  if (timer_ >= 0) timerfd_settime(timer_, 0, &when, nullptr);
}

bool SessionBusWait::SocketThere() const {
  struct stat status {};
  return ::lstat(socket_.c_str(), &status) == 0;
}
