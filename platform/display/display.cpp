/*
 * Puts a queue of injected events in front of a backend's own events and wait, and owns the
 * process's current backend. Inject appends under a mutex and then wakes the wait; PollEvent
 * empties that queue before it asks PollNative. Wait uses the backend's wait alone where that
 * covers the watched descriptor, and otherwise pairs it with a DescriptorWaker.
 */
#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display/descriptor_waker.h"
#include "platform/display/program_display.h"

DisplayBackend::DisplayBackend() = default;
DisplayBackend::~DisplayBackend() = default;

// Destroying the waker joins its thread, so it makes no WakeNative call after this returns.
void DisplayBackend::StopDescriptorWaker() { waker_.reset(); }

bool DisplayBackend::PollEvent(DisplayEvent& event) {
  {
    // The lock ends before PollNative runs, so a backend can call HasInjected or Inject from there
    // without deadlock.
    std::lock_guard lock(injectedMutex_);
    if (!injected_.empty()) {
      event = injected_.front();
      injected_.pop_front();
      return true;
    }
  }
  return PollNative(event);
}

bool DisplayBackend::HasInjected() {
  std::lock_guard lock(injectedMutex_);
  return !injected_.empty();
}

bool DisplayBackend::Wait(int timeoutMs) {
  if (HasInjected()) return false;
  if (watched_ < 0 || WaitWatchesDescriptor()) return WaitNative(timeoutMs);
  // The backend's wait cannot include the descriptor: a helper thread
  // watches it meanwhile and ends the wait.
  if (!waker_) waker_ = std::make_unique<DescriptorWaker>([this] { WakeNative(); });
  waker_->Arm(watched_);
  WaitNative(timeoutMs);
  // Taking the flag also clears it, so an old result cannot leak into a later wait.
  return waker_->TakeReadable();
}

void DisplayBackend::Wake() { WakeNative(); }

void DisplayBackend::Inject(const DisplayEvent& event) {
  {
    std::lock_guard lock(injectedMutex_);
    injected_.push_back(event);
  }
  WakeNative();
}

namespace {

std::unique_ptr<DisplayBackend>& CurrentDisplay() {
  static std::unique_ptr<DisplayBackend> display;
  return display;
}

}  // namespace

DisplayBackend& Display() {
  auto& display = CurrentDisplay();
  if (!display) {
    std::string error;
    display = OpenDisplay(RequestedDisplay(), &error);
    if (!display) {
      std::fprintf(stderr, "%s; the window manager opened it on first use\n", error.c_str());
      std::exit(1);
    }
  }
  return *display;
}

void UseDisplay(std::unique_ptr<DisplayBackend> backend) { CurrentDisplay() = std::move(backend); }

bool HasDisplay() { return CurrentDisplay() != nullptr; }
