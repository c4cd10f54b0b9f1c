/*
 * Gives tests a parent window whose procedure stores WM_COMMAND messages in one list, shared by
 * all such parents and kept until a caller clears it.
 */
#include "platform/testing/parent_window.h"

#include "platform/testing/testing.h"
#include "platform/user/user.h"

LRESULT RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    // lParam packs two values: 0x03000012 gives from 0x0012 and code 0x0300.
    Notices().push_back(Notice{hwnd, wParam, static_cast<HWND>(LOWORD(static_cast<DWORD>(lParam))),
                               HIWORD(static_cast<DWORD>(lParam))});
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

std::vector<Notice>& Notices() {
  static std::vector<Notice> notices;
  return notices;
}

HWND MakeParent(int width, int height, HMENU menu) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordCommands;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "UiTestParent";
  RegisterClass(&wc);
  const HWND hwnd = CreateWindow("UiTestParent", "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, width, height, 0,
                                 menu, 0, nullptr);
  SetActiveWindow(hwnd);
  // Dispatches what creation and activation queued before the test goes on.
  PumpMessages();
  return hwnd;
}

HWND MakeChild(const char* cls, const char* text, DWORD style, int x, int y, int w, int h, HWND parent, WORD id) {
  // For a child window the menu parameter carries its id.
  return CreateWindow(cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, id, 0, nullptr);
}
