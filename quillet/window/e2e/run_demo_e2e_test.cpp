// `make run` where no display is available (CI, ssh): scripts/run-demo,
// started without DISPLAY and WAYLAND_DISPLAY and with a temp HOME, makes
// the demo folder with sample items, runs the reminder on a private Xvfb
// and leaves a screenshot of its window. A demo folder that exists is used
// as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "quillet/window/e2e/reminder_on_xvfb.h"
#include "platform/testing/xvfb_session.h"
#include "platform/gdi/png_writer.h"

namespace {

class RunDemoWithoutDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    home_ = UniqueTempFolder("reminder_run_demo");
    std::filesystem::remove_all(home_);
    std::filesystem::create_directories(home_);
  }
  void TearDown() override {
    if (!home_.empty() && !HasFailure()) std::filesystem::remove_all(home_);
  }

  // Runs the script as `make run` does, with the build tree of this test;
  // its exit status (-1 when it had to be stopped).
  int RunDemo() {
    XvfbSession none;  // not started: only spawns and cleans up
    const pid_t script = none.Spawn(
        {"/bin/sh", "-c", "exec \"$0\" \"$1\" >\"$2\" 2>&1", RUN_DEMO_PATH, BUILD_DIR, Output()},
        {{"DISPLAY", ""},
         {"WAYLAND_DISPLAY", ""},
         {"PLATFORM_DISPLAY", ""},
         {"PLATFORM_SESSION_DIR", ""},
         {"XDG_DATA_HOME", ""},
         {"QUILLET_DEMO_DIR", ""},
         {"HOME", home_},
         {"QUILLET_DEMO_SCREENSHOT", Screenshot()}},
        "");
    return none.WaitExit(script, 60000);
  }

  std::string DemoDir() const { return home_ + "/.local/share/quillet-demo"; }
  std::string Screenshot() const { return home_ + "/shot/quillet-demo.png"; }
  std::string Output() const { return home_ + "/run-demo.txt"; }

  // The screenshot shows a window: about the size of the 640 x 480 main
  // window (the window manager draws its own frame and title bar) and more
  // than a few colours, so not a blank or black area.
  void ExpectWindowScreenshot() {
    Surface shot;
    std::string error;
    ASSERT_TRUE(ReadPng(Screenshot(), shot, &error)) << error << "\n" << ReadAllBytes(Output());
    EXPECT_GE(shot.width, 600);
    EXPECT_GE(shot.height, 420);
    EXPECT_LE(shot.width, 700);
    EXPECT_LE(shot.height, 540);
    std::set<std::uint32_t> colours(shot.pixels.begin(), shot.pixels.end());
    EXPECT_GE(colours.size(), 4u);
    EXPECT_NE(ReadAllBytes(Output()).find(Screenshot()), std::string::npos)
        << "the script says where the screenshot is:\n" << ReadAllBytes(Output());
  }

  std::string home_;
};

TEST_F(RunDemoWithoutDisplay, MakesTheSampleDataAndLeavesAScreenshot) {
  ASSERT_EQ(RunDemo(), 0) << ReadAllBytes(Output());
  ExpectWindowScreenshot();

  // The data file's form: YY/MM/DD, a blank, a text; CR LF; sorted by byte
  // value without repeats; a handful of items.
  const std::string db = ReadAllBytes(DemoDir() + "/todo.db");
  const std::regex line("\\d\\d/\\d\\d/\\d\\d [ -~]{1,41}\r\n");
  std::vector<std::string> items;
  for (std::size_t at = 0; at < db.size();) {
    const std::size_t end = db.find("\r\n", at);
    ASSERT_NE(end, std::string::npos) << "unterminated last line";
    const std::string one = db.substr(at, end + 2 - at);
    EXPECT_TRUE(std::regex_match(one, line)) << one;
    items.push_back(one);
    at = end + 2;
  }
  EXPECT_GE(items.size(), 5u);
  for (std::size_t i = 1; i < items.size(); ++i) EXPECT_LT(items[i - 1], items[i]) << "sorted, no repeats";
  EXPECT_FALSE(std::filesystem::exists(DemoDir() + "/todo.bk")) << "the run changes nothing";
  EXPECT_FALSE(std::filesystem::exists(home_ + "/.cache")) << "the window manager's files stay out of the home";
}

TEST_F(RunDemoWithoutDisplay, UsesAnExistingDemoFolderAsItIs) {
  std::filesystem::create_directories(DemoDir());
  const std::string mine = "93/12/24 Dentist\r\n99/01/01 Mine, not a sample\r\n";
  {
    std::ofstream out(DemoDir() + "/todo.db", std::ios::binary);
    out << mine;
  }
  ASSERT_EQ(RunDemo(), 0) << ReadAllBytes(Output());
  ExpectWindowScreenshot();
  EXPECT_EQ(ReadAllBytes(DemoDir() + "/todo.db"), mine);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DemoDir()), std::filesystem::directory_iterator{}), 1)
      << "nothing added beside todo.db";
}

}  // namespace
