// Timers on the virtual clock.
#include "platform/user/tests/test_windows.h"

namespace {

class Timers : public WindowTest {
 protected:
  // Runs the loop until `count` WM_TIMER messages came; returns their ticks
  // relative to `start`.
  std::vector<DWORD> TimerTicks(int count, DWORD start) {
    std::vector<DWORD> ticks;
    MSG msg;
    // Messages other than WM_TIMER are dispatched but not counted. WM_QUIT ends the loop early,
    // leaving fewer ticks than asked for.
    while (static_cast<int>(ticks.size()) < count && GetMessage(&msg, 0, 0, 0)) {
      if (msg.message == WM_TIMER) ticks.push_back(GetTickCount() - start);
      DispatchMessage(&msg);
    }
    return ticks;
  }
};

TEST_F(Timers, SettingARunningIdAgainReplacesIt) {
  const HWND w = TopLevel();
  const DWORD start = GetTickCount();
  ASSERT_NE(SetTimer(w, 1, 200, nullptr), 0);
  AdvanceVirtualClock(100);
  ASSERT_NE(SetTimer(w, 1, 200, nullptr), 0);  // restarts the period
  // The second call at 100 moves the due time to 300, and each later one is 200 further. A
  // surviving first timer would show up at 200.
  EXPECT_EQ(TimerTicks(4, start), (std::vector<DWORD>{300, 500, 700, 900}));
}

TEST_F(Timers, TwoIdsRunSideBySideAndKillStopsOne) {
  const HWND w = TopLevel();
  SetTimer(w, 1, 100, nullptr);
  SetTimer(w, 2, 250, nullptr);
  const DWORD start = GetTickCount();
  std::vector<std::pair<DWORD, WPARAM>> got;
  MSG msg;
  while (got.size() < 6 && GetMessage(&msg, 0, 0, 0)) {
    if (msg.message == WM_TIMER) got.emplace_back(GetTickCount() - start, msg.wParam);
    DispatchMessage(&msg);
  }
  // At 500 both timers are due. The tie goes to the one set first, id 1, and the loop stops at six
  // messages before id 2 is taken.
  EXPECT_EQ(got, (std::vector<std::pair<DWORD, WPARAM>>{{100, 1}, {200, 1}, {250, 2}, {300, 1}, {400, 1}, {500, 1}}));
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(Timers, ALateLoopGetsOneTimerMessageNotAPile) {
  const HWND w = TopLevel();
  SetTimer(w, 1, 200, nullptr);
  AdvanceVirtualClock(1000);
  PumpMessages();
  // Taking the message at 1000 sets the next due time to 1200, so the missed periods are not made
  // up.
  EXPECT_EQ(Recorder::Get().Of(WM_TIMER).size(), 1u);
}

TEST_F(Timers, TimersEndWithTheirWindow) {
  const HWND w = TopLevel();
  SetTimer(w, 1, 50, nullptr);
  DestroyWindow(w);
  AdvanceVirtualClock(100);
  EXPECT_EQ(PumpMessages(), 0);
}

TEST_F(Timers, NoTimerIsAvailableOnceTheTableIsFull) {
  const HWND w = TopLevel();
  UINT last = 1;
  // An empty table takes ids 1 to 64; id 65 gets 0 and ends the loop. The limit of 200 only bounds
  // it.
  for (UINT id = 1; id <= 200 && last != 0; ++id) last = SetTimer(w, id, 1000, nullptr);
  EXPECT_EQ(last, 0);
  EXPECT_NE(SetTimer(w, 1, 1000, nullptr), 0);  // replacing still works
}

}  // namespace
