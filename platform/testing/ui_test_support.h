// Small helpers shared by the tests of controls, dialogs, menus and the
// class library: keys with modifiers, window texts, screenshot paths (in
// the test's SCREENSHOT_DIR) and finding a top-level window; with them the
// parent windows and scripted steps of this folder.
#pragma once

#include <filesystem>
#include <string>

#include "platform/display/headless.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/parent_window.h"
#include "platform/testing/script.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"

namespace uitest {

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

// The first top-level window of class `cls`, or 0.
inline HWND FindTopLevel(const char* cls) {
  for (const WindowInfo& w : WindowTree())
    if (w.depth == 0 && w.className == cls) return w.hwnd;
  return 0;
}

}  // namespace uitest
