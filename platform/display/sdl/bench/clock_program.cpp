// An idle platform program for measuring CPU and memory: a 340 x 240
// window whose 200 ms timer repaints a small counter (a 60 x 16 area) and
// nothing else; it ends after PLATFORM_IDLE_SECONDS (default 10) seconds
// of ticks.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace {

constexpr RECT kCounter{10, 10, 70, 26};
int ticks = 0;

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      ++ticks;
      InvalidateRect(hwnd, &kCounter, TRUE);
      const char* seconds = std::getenv("PLATFORM_IDLE_SECONDS");
      if (ticks >= 5 * (seconds ? std::atoi(seconds) : 10)) DestroyWindow(hwnd);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      char text[16];
      std::snprintf(text, sizeof text, "%d", ticks);
      TextOut(dc, kCounter.left, kCounter.top, text, static_cast<int>(std::strlen(text)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASS wc;
  wc.lpfnWndProc = &Proc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "ClockProbe";
  RegisterClass(&wc);
  const HWND w = CreateWindow("ClockProbe", "Clock Probe", WS_OVERLAPPEDWINDOW, 20, 20, 340, 240, 0, 0, instance,
                              nullptr);
  ShowWindow(w, show);
  SetTimer(w, 1, 200, nullptr);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return msg.wParam;
}
