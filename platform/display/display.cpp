#include "platform/display/display.h"

#include <cstdlib>
#include <map>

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

std::map<std::string, DisplayFactory>& Factories() {
  static std::map<std::string, DisplayFactory> factories;
  return factories;
}

}  // namespace

void RegisterBuiltInDisplays();  // display_factories.cpp

DisplayBackend& Display() {
  auto& display = CurrentDisplay();
  if (!display) {
    display = CreateDisplay(ConfiguredDisplayName());
    if (!display) display = CreateDisplay("headless");
  }
  return *display;
}

void UseDisplay(std::unique_ptr<DisplayBackend> backend) { CurrentDisplay() = std::move(backend); }

bool HasDisplay() { return CurrentDisplay() != nullptr; }

void RegisterDisplayFactory(const char* name, DisplayFactory factory) { Factories()[name] = factory; }

std::unique_ptr<DisplayBackend> CreateDisplay(const std::string& name) {
  RegisterBuiltInDisplays();
  auto found = Factories().find(name);
  if (found == Factories().end()) return nullptr;
  return found->second();
}

std::string ConfiguredDisplayName() {
  const char* value = std::getenv("PLATFORM_DISPLAY");
  return value && *value ? std::string(value) : std::string("headless");
}
