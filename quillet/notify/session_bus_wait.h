// How a companion started before its session bus waits for it, without
// polling.
//   A bus at a socket file: inotify on the deepest of the file's folders
//   that exists, stepping down as the folders below it appear, until the
//   file itself appears; then a connection is tried, and tried again a few
//   times 200 ms apart (a daemon makes the file just before it listens).
//   An address without a file (an abstract socket, TCP, none named), or a
//   folder inotify cannot watch: a timer, 1 s, then twice as long after
//   each failed try, up to 60 s.
#pragma once

#include <poll.h>

#include <string>

#include "quillet/command/data_folder.h"

class SessionBusWait {
 public:
  explicit SessionBusWait(const EnvironmentReader& environment);
  ~SessionBusWait();
  SessionBusWait(const SessionBusWait&) = delete;
  SessionBusWait& operator=(const SessionBusWait&) = delete;

  // What it waits for, or what it cannot watch: the end of the line on
  // stderr that says there is no session bus.
  const std::string& Description() const { return description_; }

  // What poll() waits on: the folder's changes (fd -1 without one) and the
  // timer.
  pollfd FolderEntry() const { return {inotify_, POLLIN, 0}; }
  pollfd TimerEntry() const { return {timer_, POLLIN, 0}; }
  // After poll(), with what each entry reported: takes what woke it, and
  // says whether to try connecting now.
  bool TryNow(short folderEvents, short timerEvents);
  // The try that TryNow() asked for found no bus.
  void TryFailed();

 private:
  bool Watch();  // the nearest existing folder; false when inotify cannot
  bool FolderEventsConcernTheSocket();
  void UseTimer(const std::string& why);
  void ArmTimer(int milliseconds);
  bool SocketThere() const;

  std::string socket_;
  int inotify_ = -1;
  int watch_ = -1;
  std::string watchedFolder_;
  std::string awaited_;  // the name in watchedFolder_ that leads to the socket
  int timer_ = -1;
  int backoffSeconds_ = 0;  // 0: the socket's folder is watched, not the timer's backoff
  int quickTries_ = 0;      // tries left after the socket file appeared
  std::string description_;
};
