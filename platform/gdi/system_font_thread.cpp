#include "platform/gdi/system_font_thread.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/gdi/realized_font.h"

namespace gdi {
namespace {

// Plain globals with no teardown of their own: they outlive every exit
// handler.
std::mutex threadMutex;
std::thread* running = nullptr;
std::atomic<std::thread::id> runningId;

void RealizeEarly() {
  // Only a head start: a font that fails here is made again, on the
  // window thread, when it is first used.
  try {
    RealizeSystemFontEarly();
  } catch (...) {
  }
}

}  // namespace

void FinishSystemFontThread() {
  // exit() called on the font thread itself: the thread cannot wait for
  // itself (and must not wait for the lock a join on another thread holds).
  if (std::this_thread::get_id() == runningId.load()) return;
  std::lock_guard lock(threadMutex);
  if (!running) return;
  running->join();
  delete running;
  running = nullptr;
  runningId.store(std::thread::id());
}

void StartSystemFontThread() {
  static const bool joinedAtExit = std::atexit(&FinishSystemFontThread) == 0;
  (void)joinedAtExit;
  FinishSystemFontThread();
  std::lock_guard lock(threadMutex);
  running = new std::thread(&RealizeEarly);
  runningId.store(running->get_id());
}

}  // namespace gdi
