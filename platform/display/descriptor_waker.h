// Ends a display's wait when a descriptor becomes readable, for a wait that
// cannot include the descriptor itself (SDL's own wait, before its X
// connection is known or on Wayland). A thread waits on the descriptor
// while the window thread waits; once it is readable the thread calls
// `wake` and then does nothing until the next Arm, so that a descriptor
// that stays readable until its owner reads it cannot make it spin.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class DescriptorWaker {
 public:
  explicit DescriptorWaker(std::function<void()> wake);
  ~DescriptorWaker();
  DescriptorWaker(const DescriptorWaker&) = delete;
  DescriptorWaker& operator=(const DescriptorWaker&) = delete;

  // Before a wait: watch `fd` until it is readable, then wake once.
  void Arm(int fd);
  // After the wait: whether the descriptor was found readable since Arm.
  bool TakeReadable();

 private:
  void Run();
  void Interrupt();

  std::function<void()> wake_;
  std::mutex mutex_;
  std::condition_variable armedSignal_;
  int fd_ = -1;
  bool armed_ = false;
  bool readable_ = false;
  bool stopping_ = false;
  int interrupt_ = -1;  // eventfd: a new descriptor, or the end
  std::thread thread_;
};
