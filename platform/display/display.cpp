#include "platform/display/display.h"

#include <cstdio>
#include <cstdlib>

#include "platform/display/program_display.h"

bool DisplayBackend::PollEvent(DisplayEvent& event) {
  {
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

void DisplayBackend::Wait(int timeoutMs) {
  if (HasInjected()) return;
  WaitNative(timeoutMs);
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
