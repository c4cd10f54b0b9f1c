// The reminder under a real window manager (openbox on a private Xvfb), as
// a desktop user meets it:
//  - its dialogs and message boxes belong to the main window
//    (WM_TRANSIENT_FOR); a click on the main window, disabled while one of
//    them runs, brings that one forward with the keyboard;
//  - started minimised it is iconic, and its clock runs once it is
//    restored;
//  - started maximised, a second start gives back its normal 640 x 480.
#include <gtest/gtest.h>

#include <filesystem>

#include "quillet/window/e2e/reminder_on_xvfb.h"
#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/xwd_screenshot.h"

namespace {

class UnderWindowManager : public ReminderOnXvfb {
 protected:
  void SetUp() override {
    ReminderOnXvfb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(HaveTool("xwininfo")) << "xwininfo is not installed (scripts/packages.txt)";
    StartWindowManager();
  }

  // A window's place on the screen; with `frame` the window manager's
  // frame around it.
  ScreenBox Geometry(const std::string& id, bool frame) {
    ScreenBox box;
    WindowOnScreen(xvfb_.Display(), id, frame, &box);
    return box;
  }

  // The whole screen as a PNG in the build's screenshot folder.
  void SaveScreen(const std::string& name) {
    ReminderOnXvfb::SaveScreen(std::string(BUILD_DIR) + "/quillet/window/e2e/xwd_to_png",
                               std::string(SCREENSHOT_DIR) + "/" + name);
  }
};

struct OwnedPopup {
  const char* name;
  const char* key;       // opens it from the main window
  const char* title;     // its title as a pattern
  const char* closeKey;  // closes it
};
void PrintTo(const OwnedPopup& p, std::ostream* out) { *out << p.name; }

class Popup : public UnderWindowManager, public ::testing::WithParamInterface<OwnedPopup> {};

TEST_P(Popup, BelongsToTheMainWindowAndAClickOnTheMainWindowBringsItForward) {
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  const std::string main = FindMainWindow();
  ASSERT_FALSE(main.empty()) << ReadFile("stderr.txt");
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", main}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", GetParam().key}).status, 0);
  const std::string popup = WaitForWindow(GetParam().title);
  ASSERT_FALSE(popup.empty()) << ReadFile("stderr.txt");

  EXPECT_EQ(DecimalWindowId(Prop(popup, "WM_TRANSIENT_FOR")), main) << Prop(popup, "WM_TRANSIENT_FOR");

  // A press on the main window where the popup does not cover it.
  const ScreenBox owner = Geometry(main, false), over = Geometry(popup, true);
  POINT at{-1, -1};
  for (const POINT p : {POINT{5, 5}, POINT{owner.width - 5, owner.height - 5}, POINT{5, owner.height - 5},
                        POINT{owner.width - 5, 5}})
    if (!over.Contains(owner.x + p.x, owner.y + p.y)) {
      at = p;
      break;
    }
  ASSERT_GE(at.x, 0) << "the popup covers every corner of the main window";
  ASSERT_EQ(xvfb_.Run({"xdotool", "mousemove", "--window", main, std::to_string(at.x), std::to_string(at.y), "click",
                       "1"})
                .status,
            0);
  EXPECT_TRUE(WaitUntil([&] { return TopWindow() == popup; })) << "on top: " << TopWindow();
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == popup; })) << "active: " << ActiveWindow();
  SaveScreen(std::string("popup-over-owner-") + GetParam().name + ".png");

  // The keys reach the popup: its close key ends it.
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", GetParam().closeKey}).status, 0);
  EXPECT_TRUE(WaitUntil([&] {
    return xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", GetParam().title}).out.empty();
  })) << "the popup is still open";

  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), main));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(Owned, Popup,
                         ::testing::Values(OwnedPopup{"AddDialog", "F5", "^Add Data Item$", "Escape"},
                                           OwnedPopup{"MessageBox", "F6", "^Edit Error$", "Return"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock's dark blue digits somewhere in the lower right of the window.
bool ClockShows(const Surface& s) {
  int inked = 0;
  for (int y = 380; y < s.height; ++y)
    for (int x = 400; x < s.width; ++x) inked += s.At(x, y) == 0x000088;
  return inked > 20;
}

TEST_F(UnderWindowManager, StartedMinimisedItIsIconicAndItsClockRunsOnceRestored) {
  const pid_t reminder = StartReminder("stderr.txt", "minimized");
  ASSERT_GT(reminder, 0);
  std::string main;
  ASSERT_TRUE(WaitUntil([&] {
    const auto windows = MainWindows();
    if (!windows.empty()) main = windows.front();
    return !main.empty() && Prop(main, "WM_STATE").find("window state:") != std::string::npos;
  })) << ReadFile("stderr.txt");
  EXPECT_NE(Prop(main, "WM_STATE").find("window state: Iconic"), std::string::npos) << Prop(main, "WM_STATE");

  // Restored as a taskbar or a pager does it.
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", main}).status, 0);
  EXPECT_TRUE(WaitUntil([&] { return Prop(main, "WM_STATE").find("window state: Normal") != std::string::npos; }));
  const Surface shot = XwdScreenshotWhen(xvfb_, main, Path("main.xwd"), ClockShows);
  EXPECT_TRUE(ClockShows(shot)) << "the clock pane stays blank";

  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), main));
  EXPECT_EQ(xvfb_.WaitExit(reminder, 10000), 0) << ReadFile("stderr.txt");
}

TEST_F(UnderWindowManager, StartedMaximisedASecondStartGivesBackTheNormalSize) {
  const pid_t first = StartReminder("first.txt", "maximized");
  ASSERT_GT(first, 0);
  const std::string main = FindMainWindow();
  ASSERT_FALSE(main.empty()) << ReadFile("first.txt");
  EXPECT_TRUE(WaitUntil([&] { return Prop(main, "_NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos; }))
      << "the window manager's own maximise: " << Prop(main, "_NET_WM_STATE");

  const pid_t second = StartReminder("second.txt");
  ASSERT_GT(second, 0);
  EXPECT_EQ(xvfb_.WaitExit(second, 10000), 0) << ReadFile("second.txt");
  EXPECT_TRUE(WaitUntil([&] { return Prop(main, "_NET_WM_STATE").find("MAXIMIZED") == std::string::npos; }))
      << Prop(main, "_NET_WM_STATE");
  ScreenBox frame;
  EXPECT_TRUE(WaitUntil([&] {
    frame = Geometry(main, true);
    return frame.width == 640 && frame.height == 480;
  })) << "outer " << frame.width << " x " << frame.height;

  ASSERT_TRUE(SendCloseRequest(xvfb_.Display(), main));
  EXPECT_EQ(xvfb_.WaitExit(first, 10000), 0) << ReadFile("first.txt");
}

}  // namespace
