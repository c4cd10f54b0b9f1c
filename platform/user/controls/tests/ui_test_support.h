// Shared by the tests of the controls, dialogs and menus: a parent window
// that records what its children tell it, scripted steps that run while a
// modal loop waits, keys with modifiers, and screenshot paths.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/user/testing.h"
#include "platform/user/user.h"

namespace uitest {

struct Notice {
  HWND to = 0;
  WORD id = 0;
  HWND from = 0;
  WORD code = 0;
};

inline std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    Notices().push_back(Notice{hwnd, wParam, static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))),
                               HIWORD(static_cast<DWORD>(lParam))});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// A visible, active top-level window whose WM_COMMAND messages are recorded.
inline HWND MakeParent(int width = 400, int height = 300, HMENU menu = 0) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "UiTestParent";
  RegisterClass(&wc);
  const HWND hwnd = CreateWindow("UiTestParent", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, width, height, 0,
                                 menu, 0, nullptr);
  SetActiveWindow(hwnd);
  PumpMessages();
  return hwnd;
}

inline HWND MakeChild(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent,
                      WORD id) {
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, 0, nullptr);
}

// Steps that run one at a time whenever every loop would wait: the way a
// test answers a modal dialog or message box from inside its loop.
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
  Script& Then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  bool Finished() const { return steps_.empty(); }

 private:
  HeadlessDisplay& display_;
  std::deque<std::function<void()>> steps_;
};

// A key pressed with a modifier held (Shift, Control or Alt).
inline void PressWith(UINT modifier, UINT key) {
  HeadlessDisplay* d = Headless();
  const HWND top = GetActiveWindow();
  d->KeyDown(top, modifier);
  d->KeyDown(top, key);
  d->KeyUp(top, key);
  d->KeyUp(top, modifier);
}

inline std::string Text(HWND hwnd) {
  char buffer[512] = {};
  GetWindowText(hwnd, buffer, sizeof buffer);
  return buffer;
}

inline std::string ScreenshotPath(const std::string& name) {
  std::filesystem::create_directories(SCREENSHOT_DIR);
  return std::string(SCREENSHOT_DIR) + "/" + name;
}

// The top-level window that is neither of `except`, of class `cls`.
inline HWND FindTopLevel(const char* cls) {
  for (const WindowInfo& w : WindowTree())
    if (w.depth == 0 && w.className == cls) return w.hwnd;
  return 0;
}

}  // namespace uitest
