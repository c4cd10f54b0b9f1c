// A recording window class for the window manager's tests.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// Answers a message itself (a value) or leaves it to DefWindowProc (nullopt).
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class Recorder {
 public:
  static Recorder& Get();
  void Clear() {
    log.clear();
    handlers.clear();
    anyHandler = nullptr;
  }
  // Messages of one kind, in order.
  std::vector<Recorded> Of(UINT message) const;
  // Message numbers as received by one window (or all for 0), filtered to
  // those in `keep` when it is not empty.
  std::vector<UINT> Sequence(HWND hwnd, const std::vector<UINT>& keep) const;

  std::vector<Recorded> log;
  std::map<HWND, Handler> handlers;
  Handler anyHandler;  // for every window without its own (also during creation)
};

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// "Test" + suffix with the recording procedure, registered when the
// platform has no such class (the first time, and after each reset).
const char* TestClass(HBRUSH background = COLOR_WINDOW + 1, UINT style = 0, int windowExtra = 0,
                      int classExtra = 0);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = &ResetToHeadless();
    Recorder::Get().Clear();
    SetVirtualClock(DosDate{1993, 6, 14, 0}, DosTime{9, 5, 3, 0});
  }
  void TearDown() override {
    ResetToHeadless();
    Recorder::Get().Clear();
    UseRealClock();
  }
  HWND TopLevel(const char* title = "Top", int x = 40, int y = 30, int w = 320, int h = 240,
                DWORD style = WS_OVERLAPPEDWINDOW, HBRUSH brush = COLOR_WINDOW + 1) {
    return CreateWindow(TestClass(brush), title, style, x, y, w, h, 0, 0, 0, nullptr);
  }
  HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_CHILD | WS_VISIBLE,
             HBRUSH brush = COLOR_WINDOW + 1, const char* title = "") {
    return CreateWindow(TestClass(brush), title, style, x, y, w, h, parent, static_cast<HMENU>(id), 0, nullptr);
  }
  HeadlessDisplay* display = nullptr;
};
