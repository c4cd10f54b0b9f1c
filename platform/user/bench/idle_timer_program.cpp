// Idles in its message loop with a 200 ms timer for PLATFORM_IDLE_SECONDS
// (default 10) on the real clock, then exits. Used to measure idle CPU.
#include <cstdlib>

#include "platform/user/user.h"

namespace {

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  static int ticks = 0;
  if (message == WM_TIMER) {
    InvalidateRect(hwnd, nullptr, TRUE);
    const char* seconds = std::getenv("PLATFORM_IDLE_SECONDS");
    if (++ticks >= 5 * (seconds ? std::atoi(seconds) : 10)) DestroyWindow(hwnd);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc;
  wc.lpfnWndProc = &Proc;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "Idle";
  RegisterClass(&wc);
  const HWND w = CreateWindow("Idle", "Idle", WS_OVERLAPPEDWINDOW, 0, 0, 640, 480, 0, 0, instance, nullptr);
  ShowWindow(w, show);
  SetTimer(w, 1, 200, nullptr);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}
