// Window manager speed: sent and posted messages, a control's own state,
// text, full repaints, an edit's typing and caret moves, a list box's rows.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/testing/testing.h"
#include "platform/user/user.h"

namespace {

// Times the window manager on the headless display with Google Benchmark. Each benchmark resets
// the display, builds its windows outside the timed loop and destroys the top-level one at the
// end. The windows' own procedure answers WM_USER with wParam + 1 and leaves the rest to
// DefWindowProc, so message timings show mainly the cost of delivery.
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
    // Each reply is the next argument, so v counts 1, 2, 3 and each call depends on the one
    // before.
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
    // One iteration queues 100 messages and then drains them, which is why the item count below is
    // iterations times 100: the rate is per message.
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
  // Handles the messages left from creating and showing the window before timing starts.
  PumpMessages();
  HDC dc = GetDC(w);
  // Without a background fill the loop measures the drawing of the glyphs alone.
  SetBkMode(dc, TRANSPARENT);
  // 21 is the length of the string, seven groups of three characters.
  for (auto _ : state) TextOut(dc, 10, 10, "Su Mo Tu We Th Fr Sa.", 21);
  ReleaseDC(w, dc);
  DestroyWindow(w);
}
BENCHMARK(BM_TextOut21);

void BM_FullRepaint640x480With14Children(benchmark::State& state) {
  ResetToHeadless();
  const HWND w = CreateWindow(BenchClass(COLOR_MENU + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, 0,
                              0, 0, nullptr);
  // Five controls to a row: i = 6 lands at x = 10 + 110 = 120, y = 380 + 30 = 410, with id 207.
  // With the four panes and the single window below this makes 14 children.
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
    // RDW_UPDATENOW paints within the call instead of leaving it to the message loop, so each
    // iteration covers a full paint and its presentation.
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
  // Odd numbers make buttons, so the last one, i = 39, is a BUTTON and can answer BM_GETSTATE. The
  // controls are not made visible, which keeps painting out of the figures.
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

// The edit and list box paths, in the code page the argument names (0:
// Windows-1252, 1: UTF-8) with ASCII text, and under UTF-8 with Japanese
// text (three bytes a character).
const char* kAsciiWord = "w";
const char* kJapaneseWord = "\xE6\x9D\xB1";  // U+6771

CodePage PageOf(const benchmark::State& state) {
  return state.range(0) == 0 ? CodePage::Windows1252 : CodePage::Utf8;
}
const char* WordOf(const benchmark::State& state) { return state.range(1) == 0 ? kAsciiWord : kJapaneseWord; }

HWND MakeEdit(HWND parent) {
  const HWND edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 300, 24,
                                 parent, static_cast<HMENU>(100), 0, nullptr);
  SendMessage(edit, EM_LIMITTEXT, 41, 0);
  SetFocus(edit);
  return edit;
}

// 41 characters typed into an empty edit, each byte a WM_CHAR as the
// display sends them, then two more that the limit refuses.
void BM_EditTyping41(benchmark::State& state) {
  ResetToHeadless();
  SetPlatformCodePage(PageOf(state));
  const std::string word = WordOf(state);
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 100, 0,
                              0, 0, nullptr);
  const HWND edit = MakeEdit(w);
  PumpMessages();
  for (auto _ : state) {
    SetWindowText(edit, "");
    for (int i = 0; i < 43; ++i)
      for (char byte : word) SendMessage(edit, WM_CHAR, static_cast<BYTE>(byte), 1);
  }
  DestroyWindow(w);
}
BENCHMARK(BM_EditTyping41)->Args({0, 0})->Args({1, 0})->Args({1, 1});

// Home, the caret to the end one character at a time, back again, and
// Backspace to empty, in a text of 41 characters.
void BM_EditCaretAndBackspace41(benchmark::State& state) {
  ResetToHeadless();
  SetPlatformCodePage(PageOf(state));
  std::string text;
  for (int i = 0; i < 41; ++i) text += WordOf(state);
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 100, 0,
                              0, 0, nullptr);
  const HWND edit = MakeEdit(w);
  PumpMessages();
  for (auto _ : state) {
    SetWindowText(edit, text.c_str());
    SendMessage(edit, WM_KEYDOWN, VK_HOME, 1);
    for (int i = 0; i < 41; ++i) SendMessage(edit, WM_KEYDOWN, VK_RIGHT, 1);
    for (int i = 0; i < 41; ++i) SendMessage(edit, WM_KEYDOWN, VK_LEFT, 1);
    SendMessage(edit, WM_KEYDOWN, VK_END, 1);
    for (int i = 0; i < 41; ++i) SendMessage(edit, WM_CHAR, '\b', 1);
  }
  DestroyWindow(w);
}
BENCHMARK(BM_EditCaretAndBackspace41)->Args({0, 0})->Args({1, 0})->Args({1, 1});

// A list box filled with 40 rows of the reminder's form and painted, and
// each row's text read back.
void BM_ListBoxFillPaintRead40(benchmark::State& state) {
  ResetToHeadless();
  SetPlatformCodePage(PageOf(state));
  std::string row = "12/24/93 - ";
  for (int i = 0; i < 30; ++i) row += WordOf(state);
  const HWND w = CreateWindow(BenchClass(COLOR_WINDOW + 1), "B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 400, 0,
                              0, 0, nullptr);
  const HWND list = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 10, 360, 340, w,
                                 static_cast<HMENU>(101), 0, nullptr);
  PumpMessages();
  std::string read(512, '\0');
  for (auto _ : state) {
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < 40; ++i) SendMessage(list, LB_ADDSTRING, 0, PtrToLParam(row.c_str()));
    UpdateWindow(list);
    for (int i = 0; i < 40; ++i) SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), PtrToLParam(read.data()));
    benchmark::DoNotOptimize(read.data());
  }
  DestroyWindow(w);
}
BENCHMARK(BM_ListBoxFillPaintRead40)->Args({0, 0})->Args({1, 0})->Args({1, 1});

}  // namespace

BENCHMARK_MAIN();
