// The headless display: waiting, the idle hook, the virtual clock, stalls.
#include "platform/testing/scoped_env.h"
#include "platform/user/program_start.h"
#include "platform/user/tests/test_windows.h"

namespace {

// Drives a display that has no screen through an ordinary message loop. When GetMessage finds
// nothing queued, the idle hook may supply work, the virtual clock may jump to a timer, or
// HeadlessStall is thrown. The remaining tests check the window tree and the display that
// RunProgram sets up.
class Headless : public WindowTest {};

TEST_F(Headless, ALoopWithNothingToWaitForReportsAStall) {
  TopLevel();
  PumpMessages();
  MSG msg;
  EXPECT_THROW(GetMessage(&msg, 0, 0, 0), HeadlessStall);
}

TEST_F(Headless, TheIdleHookRunsWhenTheLoopWouldWaitAndCanScriptInput) {
  const HWND w = TopLevel();
  ShowWindow(w, SW_SHOWNORMAL);
  int step = 0;
  display->SetIdleHook([&]() {
    ++step;
    if (step == 1) {
      display->TypeText(w, "x");
      return true;
    }
    if (step == 2) {
      PostQuitMessage(4);
      return true;
    }
    // Returning false would mean the script has nothing left; the step count of 2 shows that the
    // quit ended the loop before a third call.
    return false;
  });
  MSG msg;
  std::vector<UINT> chars;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (msg.message == WM_CHAR) chars.push_back(msg.wParam);
  }
  EXPECT_EQ(msg.wParam, 4);
  EXPECT_EQ(chars, (std::vector<UINT>{'x'}));
  EXPECT_EQ(step, 2);
}

TEST_F(Headless, WaitingForATimerAdvancesTheVirtualClockInsteadOfSleeping) {
  const HWND w = TopLevel();
  const DosTime before = DosGetTime();
  SetTimer(w, 1, 60000, nullptr);  // a minute
  MSG msg;
  do {
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    DispatchMessage(&msg);
  } while (msg.message != WM_TIMER);
  const DosTime after = DosGetTime();
  // 60000 ms carries the minute on by one and leaves the seconds equal.
  EXPECT_EQ(before.minute + 1, after.minute);
  EXPECT_EQ(before.second, after.second);
}

TEST_F(Headless, TheWindowTreeListsClassesIdsTitlesAndRectangles) {
  const HWND top = TopLevel("Main", 0, 0, 640, 480);
  Child(top, 501, 10, 20, 100, 50, WS_CHILD | WS_VISIBLE, COLOR_WINDOW + 1, "List");
  const auto tree = WindowTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].text, "Main");
  EXPECT_EQ(tree[1].id, 501);
  EXPECT_EQ(tree[1].depth, 1);
  // The parent sits at 0 and its frame takes 4 pixels, so a child at client x 10 starts at 14.
  EXPECT_EQ(tree[1].rect.left, 4 + 10);
  EXPECT_NE(DescribeWindowTree().find("id=501 \"List\""), std::string::npos);
}

TEST_F(Headless, PlatformDisplayHeadlessStartsAProgramOnAFreshHeadlessDisplay) {
  ScopedEnv setting("PLATFORM_DISPLAY", "headless");
  ProgramStartOptions options;
  options.showCommand = SW_SHOWNORMAL;
  const DisplayBackend* before = &Display();
  const char* ranOn = nullptr;
  static const char** seen = nullptr;
  // A capturing lambda does not convert to a plain function pointer, so the entry reaches the
  // local through a static.
  seen = &ranOn;
  const ProgramEntry entry = [](HINSTANCE, HINSTANCE, LPSTR, int) {
    *seen = Display().Name();
    return 5;
  };
  EXPECT_EQ(RunProgram(entry, options), 5);
  ASSERT_NE(ranOn, nullptr);
  EXPECT_STREQ(ranOn, "headless");
  EXPECT_NE(&Display(), before) << "the program's own display, not the one a test had installed";
}

}  // namespace
