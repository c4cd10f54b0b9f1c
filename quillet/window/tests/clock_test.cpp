// The clock pane: its text, its look, and its timer, which is armed on
// every activation of the main window, never doubled, and keeps ticking
// under the dialog.
#include "quillet/window/tests/reminder_test_support.h"

namespace reminder_test {
namespace {

constexpr COLORREF kDarkBlue = RGB(0, 0, 136);

// At namespace scope because a window procedure is a plain function and cannot capture a test's
// locals.
int timerMessages = 0;
WNDPROC mainProcedure = nullptr;

// Counts timer messages and passes everything on, so the main window behaves as usual while it is
// watched.
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER) ++timerMessages;
  return CallWindowProc(mainProcedure, hwnd, message, wParam, lParam);
}

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Another program's window to switch to.
HWND MakeOtherWindow() {
  WNDCLASS wc;
  wc.lpfnWndProc = PlainProc;
  wc.hbrBackground = COLOR_WINDOW + 1;
  wc.lpszClassName = "ClockTestOther";
  RegisterClass(&wc);
  return CreateWindow("ClockTestOther", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 200, 100, 0, 0, 0,
                      nullptr);
}

// Finds the smallest rectangle around all pixels that are not white, with right and bottom
// exclusive. `color` receives the last such pixel in row order and stays untouched when there is
// none.
RECT InkBounds(HWND hwnd, COLORREF* color) {
  RECT client;
  GetClientRect(hwnd, &client);
  FlushDisplay();
  // Starts inside out so that the first inked pixel sets all four edges: a pixel at 10, 3 gives
  // 10, 3, 11, 4.
  RECT bounds{client.right, client.bottom, -1, -1};
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x) {
      const COLORREF c = ClientPixel(hwnd, x, y);
      if (c == RGB(255, 255, 255)) continue;
      *color = c;
      bounds = RECT{std::min<int>(bounds.left, x), std::min<int>(bounds.top, y), std::max<int>(bounds.right, x + 1),
                    std::max<int>(bounds.bottom, y + 1)};
    }
  return bounds;
}

class Clock : public ReminderTest {};

// The last time field must not round the seconds up: 50 still gives 03, and 99 still gives
// 23:59:59.
TEST(ClockText, IsHoursMinutesSecondsWithLeadingZeros) {
  const struct {
    DosTime time;
    const char* text;
  } cases[] = {
      {{9, 5, 3, 50}, "09:05:03"}, {{0, 0, 0, 0}, "00:00:00"}, {{23, 59, 59, 99}, "23:59:59"}, {{12, 34, 56, 0}, "12:34:56"},
  };
  for (const auto& c : cases) {
    ReminderState state;  // no pane: only the text
    SetVirtualClock(DosDate{1993, 12, 24, 0}, c.time);
    UpdateClock(state);
    EXPECT_EQ(ClockText(state), c.text);
  }
  // This test has no fixture, so it puts the real clock back itself.
  UseRealClock();
}

TEST_F(Clock, BlankUntilTheFirstTickThenDarkBlueAndCentred) {
  std::string before;
  std::set<COLORREF> inkBefore;
  COLORREF color = 0;
  RECT bounds{};
  Step([&] {
    before = std::string(ClockText(Reminder()));
    RECT client;
    GetClientRect(P().Clock->HWindow, &client);
    inkBefore = InkIn(P().Clock->HWindow, client);
    // One timer period; the resulting tick is looked at in the next step.
    AdvanceVirtualClock(200);
  })
      .Step([&] {
        EXPECT_EQ(ClockText(Reminder()), "09:05:03");
        bounds = InkBounds(P().Clock->HWindow, &color);
        AdvanceVirtualClock(1000);
      })
      .Step([] { EXPECT_EQ(ClockText(Reminder()), "09:05:04"); })
      .Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(before, "");
  EXPECT_TRUE(inkBefore.empty());
  EXPECT_EQ(color, kDarkBlue);
  // The pane is 100 wide, so centred ink has left + right = 100, as 20..80 would. A difference of
  // 2 in the sum is a shift of one pixel.
  EXPECT_LE(std::abs((bounds.left + bounds.right) - 100), 2) << bounds.left << ".." << bounds.right;
  EXPECT_GE(bounds.top, 0);
  EXPECT_LT(bounds.top, 8);  // the cell starts at y 0; the digits below its leading
}

TEST_F(Clock, KeepsTickingWhileTheDialogIsOpen) {
  std::vector<std::string> texts;
  Step([] { Key(VK_F5); })
      .Step([&] {
        texts.emplace_back(ClockText(Reminder()));
        AdvanceVirtualClock(1000);
      })
      .Step([&] {
        texts.emplace_back(ClockText(Reminder()));
        AdvanceVirtualClock(1000);
      })
      .Step([&] {
        texts.emplace_back(ClockText(Reminder()));
        // Proves that the dialog was still open when the ticks above came through.
        EXPECT_NE(ModalWindow(), 0);
        Key(VK_ESCAPE);
      })
      .Exit();
  EXPECT_EQ(Run(), 0);
  // The first entry is empty because no time had passed before the dialog opened; each later one
  // follows an advance of 1000 ms.
  EXPECT_EQ(texts, (std::vector<std::string>{"", "09:05:04", "09:05:05"}));
}

// Uses the number of timer messages to tell a restarted timer from a second one: a leftover timer
// would add extra counts, a missing restart would make a tick come early.
TEST_F(Clock, EachActivationRestartsTheOneTimer) {
  HWND other = 0;
  std::vector<int> counts;
  // Advances and counts in separate steps, so the tick can be handled in between. `ms` is copied
  // because the step runs after this lambda has returned.
  const auto advance = [&](DWORD ms) {
    Step([ms] { AdvanceVirtualClock(ms); }).Step([&] { counts.push_back(timerMessages); });
  };
  Step([&] {
    // The counter outlives a single test run, so it is cleared before counting starts.
    timerMessages = 0;
    mainProcedure = SubclassWindow(MainHwnd(), &CountingProc);
    other = MakeOtherWindow();
  });
  advance(200);  // the first tick, 200 ms after the start
  advance(100);
  Step([&] { Headless()->Activate(other); }).Step([&] { Headless()->Activate(MainHwnd()); });
  // Had the old timer kept its rhythm, this would already count 2.
  advance(100);  // 400 ms: the period began again at 300 ms
  advance(100);  // 500 ms: the first tick after the activation
  // Steady running: one tick per 200 ms takes the count from 2 to 7.
  for (int i = 0; i < 5; ++i) advance(200);
  Step([&] {
    // Several activations in a row still leave one timer.
    for (int i = 0; i < 3; ++i) {
      Headless()->Activate(other);
      Headless()->Activate(MainHwnd());
    }
  });
  // Five periods add exactly five, 8 to 12; doubled timers would add more per step.
  for (int i = 0; i < 5; ++i) advance(200);
  // Gives the window its own procedure back before it is closed.
  Step([&] { SubclassWindow(MainHwnd(), mainProcedure); }).Exit();
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

}  // namespace
}  // namespace reminder_test
