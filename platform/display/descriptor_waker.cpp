/*
 * Runs one helper thread, started by the first Arm, that polls a descriptor together with an
 * eventfd and shares its state through flags guarded by mutex_. Arm sets the request, Run clears
 * it once the descriptor reports something, and TakeReadable collects and resets the answer. The
 * eventfd breaks off a poll that has no time limit of its own.
 */
#include "platform/display/descriptor_waker.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

DescriptorWaker::DescriptorWaker(std::function<void()> wake)
    : wake_(std::move(wake)), interrupt_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

DescriptorWaker::~DescriptorWaker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // The thread may be asleep on the condition variable or blocked in poll, so both are signalled;
  // otherwise join could wait forever.
  armedSignal_.notify_all();
  Interrupt();
  if (thread_.joinable()) thread_.join();
  if (interrupt_ >= 0) close(interrupt_);
}

void DescriptorWaker::Interrupt() {
  const std::uint64_t one = 1;
  if (write(interrupt_, &one, sizeof one) < 0) {
  }
}

void DescriptorWaker::Arm(int fd) {
  if (interrupt_ < 0) return;
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // Still armed on the same descriptor: the thread is waiting on it.
    if (armed_ && fd_ == fd) return;
    changed = armed_ && fd_ != fd;
    fd_ = fd;
    armed_ = true;
  }
  if (!thread_.joinable()) thread_ = std::thread(&DescriptorWaker::Run, this);
  if (changed) Interrupt();  // the thread waits on the old one
  armedSignal_.notify_all();
}

bool DescriptorWaker::TakeReadable() {
  std::lock_guard lock(mutex_);
  const bool readable = readable_;
  readable_ = false;
  return readable;
}

void DescriptorWaker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    armedSignal_.wait(lock, [this] { return armed_ || stopping_; });
    if (stopping_) return;
    const int fd = fd_;
    // The lock is not held during poll, so Arm and TakeReadable never block behind an endless
    // wait.
    lock.unlock();
    pollfd fds[2] = {{interrupt_, POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (fds[0].revents) {
      std::uint64_t count = 0;
      if (read(interrupt_, &count, sizeof count) < 0) {
      }
    }
    lock.lock();
    if (ready < 0 && errno != EINTR) return;
    // A descriptor changed meanwhile is looked at afresh.
    if (stopping_ || !fds[1].revents || fd != fd_) continue;
    if (fds[1].revents & POLLNVAL) {
      armed_ = false;  // closed under us: nothing to wait for until re-armed
      continue;
    }
    readable_ = true;
    armed_ = false;
    // readable_ is already set and the lock released, so the woken thread can collect the result
    // at once.
    lock.unlock();
    wake_();
    lock.lock();
  }
}
