// Window manager speed: sent and posted messages, a control's own state,
// text, full repaints.
#include <benchmark/benchmark.h>

#include "platform/gdi/gdi.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"

namespace {

LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return wParam + 1;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registered when missing: the first time, and after each ResetToHeadless.
const char* BenchClass(HBRUSH brush) {
  static char names[32][16];
  std::snprintf(names[brush], sizeof names[brush], "Bench%d", brush);
  WNDCLASS wc;
  if (!GetClassInfo(0, names[brush], &wc)) {
    wc = WNDCLASS{};
    wc.lpfnWndProc = &Proc;
    wc.hbrBackground = brush;
    wc.lpszClassName = names[brush];
    RegisterClass(&wc);
  }
  return names[brush];
}

void BM_SendMessageRoundTrip(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
  WPARAM v = 0;
  for (auto _ : state) {
    v = static_cast<WPARAM>(SendMessage(w, WM_USER, v, 0));
    benchmark::DoNotOptimize(v);
  }
  DestroyWindow(w);
}
BENCHMARK(BM_SendMessageRoundTrip);

void BM_PostAndDispatch(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, 0, nullptr);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) PostMessage(w, WM_USER, 1, 0);
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  }
  state.SetItemsProcessed(state.iterations() * 100);
  DestroyWindow(w);
}
BENCHMARK(BM_PostAndDispatch);

void BM_TextOut21(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0,
                              0, 0, nullptr);
  PumpMessages();
  HDC dc = GetDC(w);
  SetBkMode(dc, TRANSPARENT);
  for (auto _ : state) TextOut(dc, 10, 10, "Su Mo Tu We Th Fr Sa.", 21);
  ReleaseDC(w, dc);
  DestroyWindow(w);
}
BENCHMARK(BM_TextOut21);

void BM_FullRepaint640x480With14Children(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_MENU + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0,
                              0, 0, nullptr);
  for (int i = 0; i < 9; ++i)
    CreateWindow(BenchClass(COLOR_BTNFACE + 1), "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10 + 110 * (i % 5),
                 380 + 30 * (i / 5), 100, 20, w, static_cast<HMENU>(201 + i), 0, nullptr);
  const RECT panes[] = {{15, 10, 215, 160}, {15, 200, 215, 350}, {220, 10, 630, 180}, {220, 200, 630, 370}};
  for (const RECT& r : panes)
    CreateWindow(BenchClass(COLOR_MENU + 1), "Pane", WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, r.left,
                 r.top, r.right - r.left, r.bottom - r.top, w, 0, 0, nullptr);
  CreateWindow(BenchClass(COLOR_MENU + 1), "", WS_CHILD | WS_VISIBLE | WS_BORDER, 450, 410, 100, 20, w, 0, 0, nullptr);
  PumpMessages();
  for (auto _ : state) {
    RedrawWindow(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    FlushDisplay();
  }
  DestroyWindow(w);
}
BENCHMARK(BM_FullRepaint640x480With14Children);

// Messages a control answers from the state it keeps for its window (its
// state and its font), among 40 controls of one dialog-sized parent.
void BM_ControlStateMessages(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, 0, 0, 0, nullptr);
  HWND last = 0;
  for (int i = 0; i < 40; ++i)
    last = CreateWindow(i % 2 ? "BUTTON" : "EDIT", "x", WS_CHILD, 0, 0, 50, 20, w, static_cast<HMENU>(100 + i), 0,
                        nullptr);
  LRESULT r = 0;
  for (auto _ : state) {
    r += SendMessage(last, BM_GETSTATE, 0, 0);
    r += SendMessage(last, WM_GETFONT, 0, 0);
    benchmark::DoNotOptimize(r);
  }
  DestroyWindow(w);
}
BENCHMARK(BM_ControlStateMessages);

}  // namespace

BENCHMARK_MAIN();
