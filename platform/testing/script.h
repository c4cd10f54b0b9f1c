// Script: steps that run one at a time whenever every message loop would
// wait (through the headless display's idle hook): the way a test answers
// a modal dialog or message box from inside its loop.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "platform/display/headless.h"

class Script {
 public:
  explicit Script(HeadlessDisplay& display) : display_(display) {
    display_.SetIdleHook([this] {
      if (steps_.empty()) return false;
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step();
      return true;
    });
  }
  ~Script() { display_.SetIdleHook(nullptr); }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  Script& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  bool Finished() const { return steps_.empty(); }

 private:
  HeadlessDisplay& display_;
  std::deque<std::function<void()>> steps_;
};
