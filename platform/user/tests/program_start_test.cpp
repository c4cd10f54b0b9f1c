// Running a program's entry in-process, the way the platform's main() does.
#include "platform/user/program_start.h"
#include "platform/testing/scoped_env.h"
#include "platform/user/tests/test_windows.h"

namespace {

// Runs a small program entry through RunProgram and checks what it was given and what came back.
// Entry leaves its arguments in two globals, which the tests read after the run. A run that
// reaches the entry returns the entry's own code 9, while refused settings give 2 and a display
// that cannot be opened gives 1.
HINSTANCE seenPrevious = 0xFFFF;
// -1 means the entry has not run; tests that expect a refusal set it back first.
int seenShow = -1;

int Entry(HINSTANCE, HINSTANCE previous, LPSTR, int show) {
  seenPrevious = previous;
  seenShow = show;
  const HWND w = CreateWindow(TestClass(), "Program", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, 0, nullptr);
  ShowWindow(w, show);
  // The hook fires once the loop would wait, then removes the window and posts quit code 9, which
  // becomes the entry's result.
  Headless()->SetIdleHook([w] {
    if (IsWindow(w)) DestroyWindow(w);
    PostQuitMessage(9);
    return true;
  });
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) DispatchMessage(&msg);
  return msg.wParam;
}

// Answers for one module name only, so seeing 0x42 also proves that the name in the options
// reached the finder.
HINSTANCE FakePrevious(const char* module) { return std::string(module) == "quillet" ? 0x42 : 0; }

class ProgramStart : public WindowTest {};

TEST_F(ProgramStart, TheEntryGetsShowCommandAndPreviousInstanceAndItsCodeIsReturned) {
  ProgramStartOptions options;
  options.moduleName = "quillet";
  options.keepCurrentDisplay = true;
  options.showCommand = SW_SHOWMINIMIZED;
  SetPreviousInstanceFinder(&FakePrevious);
  EXPECT_EQ(RunProgram(&Entry, options), 9);
  // The finder outlives this run, so it is taken out again before other tests start programs.
  SetPreviousInstanceFinder(nullptr);
  EXPECT_EQ(seenPrevious, 0x42);
  EXPECT_EQ(seenShow, SW_SHOWMINIMIZED);
}

TEST_F(ProgramStart, ShowSettingsAreParsedAndBadOnesRefused) {
  const struct {
    const char* value;
    bool ok;
    int show;
  } cases[] = {{nullptr, true, SW_SHOWNORMAL},     {"normal", true, SW_SHOWNORMAL},
               {"minimized", true, SW_SHOWMINIMIZED}, {"maximized", true, SW_SHOWMAXIMIZED},
               {"huge", false, -1}};
  for (const auto& c : cases) {
    int show = -1;
    std::string error;
    EXPECT_EQ(ShowCommandFromSetting(c.value, show, error), c.ok) << (c.value ? c.value : "(unset)");
    if (c.ok) EXPECT_EQ(show, c.show);
    else EXPECT_NE(error.find("PLATFORM_SHOW"), std::string::npos);
  }
  // Through the platform setting itself: the entry gets the show command,
  // a bad one stops the program before it runs.
  ProgramStartOptions options;
  options.keepCurrentDisplay = true;
  for (const auto& c : cases) {
    ScopedEnv setting("PLATFORM_SHOW", c.value);
    seenShow = -1;
    ::testing::internal::CaptureStderr();
    const int code = RunProgram(&Entry, options);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.ok ? 9 : 2) << (c.value ? c.value : "(unset)");
    // For the refused value c.show is -1, the same as the reset above, so this one comparison also
    // proves that the entry was not called.
    EXPECT_EQ(seenShow, c.show) << (c.value ? c.value : "(unset)");
  }
}

TEST_F(ProgramStart, AnUnsetPlatformDisplayAsksForTheRealDisplayAndNeverRunsHeadless) {
  // No X server answers at DISPLAY: the program must not run at all.
  ScopedEnv setting("PLATFORM_DISPLAY", nullptr);
  ScopedEnv x11("DISPLAY", ":32767");
  // Wayland and a preset SDL driver are ruled out as well, since either could supply a display
  // despite the dead DISPLAY.
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ProgramStartOptions options;
  options.showCommand = SW_SHOWNORMAL;
  seenShow = -1;
  ::testing::internal::CaptureStderr();
  const int code = RunProgram(&Entry, options);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(seenShow, -1) << "the entry ran";
  // rfind with position 0 matches only at the start, so this tests for a prefix.
  EXPECT_EQ(said.rfind("cannot open a display", 0), 0u) << said;
  EXPECT_NE(said.find("PLATFORM_DISPLAY unset"), std::string::npos) << said;
}

TEST_F(ProgramStart, AnUnknownDisplayIsRefusedWithoutRunningTheProgram) {
  ProgramStartOptions options;
  options.display = "teletype";
  options.showCommand = SW_SHOWNORMAL;
  seenShow = -1;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(&Entry, options), 2);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(seenShow, -1);
  // The message must name where the bad value came from, here the option and not the environment.
  EXPECT_NE(said.find("start option names \"teletype\""), std::string::npos) << said;
}

}  // namespace
