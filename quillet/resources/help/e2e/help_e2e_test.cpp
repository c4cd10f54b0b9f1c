// End to end on a private Xvfb under a window manager (openbox): F1 in the
// real quillet.exe starts the real help viewer on quillet.hlp at its
// contents; after the reader has moved on and the reminder is on top, F1
// again brings that same viewer forward at the contents, and no second
// viewer stays. Without the help file, the viewer's own message box says
// so and the reminder carries on.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/running_programs.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_image.h"
#include "platform/gdi/png_writer.h"

namespace {

namespace fs = std::filesystem;

class HelpOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "xwd", "xprop", "env", "openbox"})
      ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
    dir_ = ::testing::TempDir() + "/help_e2e_" + std::to_string(getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);  // the session makes its folder itself (mode 0700)
    ASSERT_GT(xvfb_.Spawn({"openbox"}, {}, dir_ + "/openbox.log"), 0);
    ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  }

  // The viewers were started by the reminder, detached: they are no
  // children of the test and end here.
  void TearDown() override {
    for (pid_t viewer : Viewers()) ::kill(viewer, SIGKILL);
    if (!dir_.empty() && !HasFailure()) fs::remove_all(dir_);
  }

  pid_t StartReminder() {
    return xvfb_.Spawn({"env", "-C", dir_, QUILLET_PATH},
                       {{"PLATFORM_DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"PLATFORM_SCALE", "1"},
                        {"PLATFORM_SHOW", ""},
                        {"PLATFORM_SESSION_DIR", dir_ + "/session"},
                        {"PLATFORM_PROGRAMS_DIR", WINHELP_DIR}},
                       dir_ + "/quillet.txt");
  }

  // Help viewer processes of this test's session (found by their program
  // and their session setting).
  std::vector<pid_t> Viewers() {
    return ProcessesRunning("winhelp", "PLATFORM_SESSION_DIR",
                            [&](const std::string& folder) { return folder == dir_ + "/session"; });
  }

  std::vector<std::string> Windows(const std::string& pattern, bool visibleOnly) {
    std::vector<std::string> argv{"xdotool", "search"};
    if (visibleOnly) argv.push_back("--onlyvisible");
    argv.insert(argv.end(), {"--name", pattern});
    std::vector<std::string> ids;
    std::istringstream lines(xvfb_.Run(argv).out);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) ids.push_back(line);
    return ids;
  }

  // Searches again and again rather than with xdotool's --sync, which gives
  // up on the X error of a window that goes away during the search.
  std::string WaitForWindow(const std::string& pattern) {
    std::string id;
    WaitUntil([&] {
      const std::vector<std::string> ids = Windows(pattern, true);
      if (!ids.empty()) id = ids.front();
      return !id.empty();
    });
    return id;
  }

  // The window the window manager keeps on top, as xdotool prints ids.
  std::string TopWindow() {
    const std::string list = xvfb_.Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}).out;
    const std::size_t last = list.find_last_of('x');
    if (last == std::string::npos || last == 0 || list[last - 1] != '0') return {};
    return std::to_string(std::stoul(list.substr(last - 1), nullptr, 16));
  }

  Surface Screenshot(const std::string& id) {
    const std::string file = dir_ + "/shot.xwd";
    Surface image;
    if (xvfb_.Run({"xwd", "-silent", "-id", id, "-out", file}).status != 0) return image;
    std::string error;
    ReadXwd(ReadAll(file), &image, &error);
    return image;
  }

  // The viewer's page below its button bar (Back is enabled or not).
  static std::vector<std::uint32_t> Page(const Surface& s) {
    constexpr int kBelowBar = 32;
    if (s.height <= kBelowBar) return {};
    return std::vector<std::uint32_t>(s.pixels.begin() + kBelowBar * s.width, s.pixels.end());
  }

  static int GreenPixels(const Surface& s) {
    int n = 0;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) n += s.At(x, y) == 0x008000u;
    return n;
  }

  void Keep(const Surface& s, const std::string& name) {
    fs::create_directories(SCREENSHOT_DIR);
    std::string error;
    EXPECT_TRUE(WritePng(s, std::string(SCREENSHOT_DIR) + "/" + name, &error)) << error;
  }

  void PressF1(const std::string& reminder) {
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", reminder}).status, 0);
    ASSERT_TRUE(WaitUntil([&] { return TopWindow() == reminder; }));
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--window", reminder, "F1"}).status, 0);
  }

  XvfbSession xvfb_;
  std::string dir_;
};

constexpr const char* kReminderPattern = "^Quillet \\(The Reminder Program\\) Ver\\. 2\\.0$";
constexpr const char* kViewerPattern = "^Quillet Help$";

TEST_F(HelpOnXvfb, F1OpensTheContentsAndF1AgainBringsTheSameViewerForward) {
  fs::copy_file(QUILLET_HLP_PATH, dir_ + "/quillet.hlp");
  ASSERT_GT(StartReminder(), 0);
  const std::string reminder = WaitForWindow(kReminderPattern);
  ASSERT_FALSE(reminder.empty()) << ReadAll(dir_ + "/quillet.txt");

  PressF1(reminder);
  const std::string viewer = WaitForWindow(kViewerPattern);
  ASSERT_FALSE(viewer.empty()) << ReadAll(dir_ + "/quillet.txt");
  Surface contents;
  ASSERT_TRUE(WaitUntil([&] {
    contents = Screenshot(viewer);
    return GreenPixels(contents) > 500;  // the contents: a list of green links
  }));
  Keep(contents, "help_e2e_contents.png");
  EXPECT_TRUE(WaitUntil([&] { return TopWindow() == viewer; })) << "the viewer comes up on top";

  // The reader follows a link: the viewer shows another topic.
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--window", viewer, "Tab", "Tab", "Return"}).status, 0);
  Surface other;
  ASSERT_TRUE(WaitUntil([&] {
    other = Screenshot(viewer);
    return other.width > 0 && Page(other) != Page(contents);
  }));
  Keep(other, "help_e2e_topic.png");

  // Back in the reminder, F1 again: the same viewer, on top, at the contents.
  PressF1(reminder);
  EXPECT_TRUE(WaitUntil([&] { return TopWindow() == viewer; })) << "the first viewer is brought forward";
  Surface again;
  EXPECT_TRUE(WaitUntil([&] {
    again = Screenshot(viewer);
    return Page(again) == Page(contents);
  })) << "showing the contents";
  Keep(again, "help_e2e_forward_again.png");
  EXPECT_TRUE(WaitUntil([&] { return Viewers().size() == 1; })) << "the second start has ended";
  EXPECT_EQ(Windows(kViewerPattern, false).size(), 1u) << "one viewer window";
  EXPECT_EQ(Windows(kReminderPattern, true).size(), 1u) << "the reminder goes on";
}

TEST_F(HelpOnXvfb, MissingHelpFileIsReportedByTheViewerAndTheReminderGoesOn) {
  ASSERT_GT(StartReminder(), 0);
  const std::string reminder = WaitForWindow(kReminderPattern);
  ASSERT_FALSE(reminder.empty()) << ReadAll(dir_ + "/quillet.txt");
  PressF1(reminder);
  const std::string box = WaitForWindow("^Help$");
  ASSERT_FALSE(box.empty()) << "the viewer's message box";
  Keep(Screenshot(box), "help_e2e_missing_file.png");
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", box}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "Return"}).status, 0);
  EXPECT_TRUE(WaitUntil([&] { return Viewers().empty(); })) << "the viewer ends once the box is closed";
  EXPECT_EQ(Windows(kReminderPattern, true).size(), 1u) << "the reminder goes on";
}

}  // namespace
