// A small program of the platform for the end-to-end test on a real
// display: a push button, a single-line edit and an F5 accelerator.
//  - the button counts clicks and turns the square top right from red to
//    green;
//  - F5 writes "clicks=<n> text=<edit text>" to the file named by
//    E2E_RESULT, its window and client rectangles on the screen to the
//    one named by E2E_GEOMETRY, puts the text into the title and ends the
//    program.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

namespace {

constexpr int kButtonId = 1;
constexpr int kEditId = 2;
constexpr WORD kReportCommand = 100;
constexpr RECT kSquare{280, 10, 310, 40};

int clicks = 0;

void Report(HWND hwnd) {
  char text[128] = {};
  GetWindowText(GetDlgItem(hwnd, kEditId), text, sizeof text);
  const char* path = std::getenv("E2E_RESULT");
  if (path && *path) {
    if (std::FILE* out = std::fopen(path, "wb")) {
      std::fprintf(out, "clicks=%d text=%s", clicks, text);
      std::fclose(out);
    }
  }
  // Where the program believes it is, for a test to hold against the screen.
  const char* geometry = std::getenv("E2E_GEOMETRY");
  if (geometry && *geometry) {
    if (std::FILE* out = std::fopen(geometry, "wb")) {
      RECT window, client;
      GetWindowRect(hwnd, &window);
      GetClientRect(hwnd, &client);
      POINT origin{0, 0};
      ClientToScreen(hwnd, &origin);
      std::fprintf(out, "window=%d,%d,%d,%d client=%d,%d,%d,%d", window.left, window.top, window.right, window.bottom,
                   origin.x, origin.y, client.right, client.bottom);
      std::fclose(out);
    }
  }
  SetWindowText(hwnd, (std::string("done: ") + text).c_str());
  DestroyWindow(hwnd);
}

LRESULT MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      CreateWindow("BUTTON", "Click", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 10, 80, 24, hwnd,
                   static_cast<HMENU>(kButtonId), 0, nullptr);
      CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 50, 200, 24,
                   hwnd, static_cast<HMENU>(kEditId), 0, nullptr);
      return 0;
    case WM_COMMAND:
      if (wParam == kButtonId && HIWORD(lParam) == BN_CLICKED) {
        ++clicks;
        InvalidateRect(hwnd, &kSquare, TRUE);
      } else if (wParam == kReportCommand) {
        Report(hwnd);
      }
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      const HBRUSH brush = CreateSolidBrush(clicks > 0 ? RGB(0, 255, 0) : RGB(255, 0, 0));
      FillRect(dc, &kSquare, brush);
      DeleteObject(brush);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  RegisterStandardControls();
  WNDCLASS wc;
  wc.lpfnWndProc = &MainProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "E2EProbe";
  if (!RegisterClass(&wc)) return 10;
  const HWND main = CreateWindow("E2EProbe", "E2E Probe", WS_OVERLAPPEDWINDOW, 20, 20, 340, 240, 0, 0, instance,
                                 nullptr);
  if (!main) return 11;
  ShowWindow(main, show);
  UpdateWindow(main);
  const ACCEL keys[] = {{FVIRTKEY, VK_F5, kReportCommand}};
  const HACCEL table = CreateAcceleratorTable(keys, 1);
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    if (TranslateAccelerator(main, table, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  DestroyAcceleratorTable(table);
  return msg.wParam;
}
