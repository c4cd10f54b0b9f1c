// One viewer per help file in a session. The viewer of a file holds an
// exclusive lock on a file in the session folder named after the help
// file's full path, and writes its window handle and that path into it. A
// second start for the same file finds the lock taken, reads the handle
// and asks that window to come forward instead of opening another one.
// The lock ends with the process that held it, also when it crashes.
#pragma once

#include <string>

#include "platform/kernel/types.h"

class ViewerLock {
 public:
  enum class Outcome {
    Owner,        // this process is the file's viewer
    OtherViewer,  // another live process is
    NoLock,       // no session folder (or it cannot be written): no check
  };

  ViewerLock() = default;
  ~ViewerLock();
  ViewerLock(const ViewerLock&) = delete;
  ViewerLock& operator=(const ViewerLock&) = delete;

  // `fullPath`: the help file's absolute path, as the viewer shows it.
  // `folder`: where the lock files live (the session folder).
  Outcome Acquire(const std::string& folder, const std::string& fullPath);
  // The owner tells the others which window shows the file.
  void Publish(HWND window);
  // For OtherViewer: the window the owner published for this same path,
  // 0 while it has published none yet.
  HWND PublishedWindow() const;
  // Gives the lock up (the owner removes its lock file).
  void Release();

  // The lock file's name for a path (exposed for tests).
  static std::string LockFileName(const std::string& fullPath);

 private:
  int fd_ = -1;
  bool owner_ = false;
  std::string lockPath_;
  std::string fullPath_;
};
