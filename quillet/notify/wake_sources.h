// What wakes the idle companion besides the bus: a file of a folder that
// changes (inotify on the folder, so that a file replaced by a rename is
// seen as well as one written in place), and the next local midnight (a
// timerfd on the real-time clock that also wakes when the clock is set).
// Each owns its descriptor, for poll().
#pragma once

#include <ctime>
#include <string>

class FolderWatch {
 public:
  // Watches `folder` for changes of the file `name` in it.
  FolderWatch(const std::string& folder, std::string name);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
  int Fd() const { return fd_; }
  // Reads every event that arrived; whether one concerned the file (or
  // events were lost, which may hide one).
  bool FileTouched();

 private:
  int fd_ = -1;
  int watch_ = -1;
  std::string name_;
};

class MidnightTimer {
 public:
  MidnightTimer();
  ~MidnightTimer();
  MidnightTimer(const MidnightTimer&) = delete;
  MidnightTimer& operator=(const MidnightTimer&) = delete;

  int Fd() const { return fd_; }
  // Wakes at `instant` of the real-time clock, or at once when the clock is
  // set meanwhile. False when the timer cannot be set.
  bool Arm(std::time_t instant);
  // Takes the wake-up that poll() reported.
  void Acknowledge();

 private:
  int fd_ = -1;
};
