// A display whose own wait cannot include a descriptor: the helper thread
// watches it and ends the wait, once per wait.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "platform/display/headless.h"

namespace {

// The headless display with a wait that sees nothing but wakes, as SDL's
// own wait.
class BlindDisplay : public HeadlessDisplay {
 public:
  ~BlindDisplay() override { StopDescriptorWaker(); }
  int wakes() const { return wakes_; }

 protected:
  bool WaitWatchesDescriptor() const override { return false; }
  bool WaitNative(int) override {
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [this] { return wake_; });
    wake_ = false;
    return false;
  }
  void WakeNative() override {
    {
      std::lock_guard lock(mutex_);
      wake_ = true;
      ++wakes_;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
  std::atomic<int> wakes_{0};
};

TEST(DescriptorWaker, EndsAWaitThatCannotWatchOncePerWait) {
  BlindDisplay d;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  d.WatchDescriptor(ends[0]);
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(write(ends[1], "x", 1), 1);
  });
  EXPECT_TRUE(d.Wait(-1));
  writer.join();
  // Left unread, the descriptor stays readable: the next wait ends at once
  // again, and between waits the helper does nothing.
  EXPECT_TRUE(d.Wait(-1));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(d.wakes(), 2) << "the helper woke the display without a wait to end";
  // Another thread's wake is told apart from the descriptor.
  char byte;
  ASSERT_EQ(read(ends[0], &byte, 1), 1);
  d.Wake();
  EXPECT_FALSE(d.Wait(-1));
  close(ends[0]);
  close(ends[1]);
}

}  // namespace
