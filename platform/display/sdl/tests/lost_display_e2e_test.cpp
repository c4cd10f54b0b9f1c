// The platform's programs when their X server goes away (a crash, a
// logout, a cut ssh -X link): each one ends by itself with a non-zero
// status and one line on stderr that says so, instead of tearing its
// windows down through the dead connection (where Xlib waits for replies
// that never come, spinning). Waiting in its message loop or in a modal
// message box alike.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/testing/lost_display.h"
#include "platform/testing/xvfb_session.h"

namespace {

struct Program {
  const char* name;
  const char* path;
  const char* helpText;  // a help file for it to show (winhelp), or nullptr
};
void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

constexpr const char* kHelpFile =
    "#HELP 1\r\n#TITLE Lost Display Help\r\n#TOPIC index Contents\r\nThe server goes away.\r\n";
// Refused by the viewer, which says so in a message box.
constexpr const char* kRefusedHelpFile = "not a help file\r\n";

class LostDisplay : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    std::string error;
    if (!xvfb_.Start(800, 600, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    ASSERT_TRUE(HaveTool("xdotool")) << "xdotool is not installed";
    dir_ = ::testing::TempDir() + "/lost_display_" + std::to_string(getpid());
    std::filesystem::remove_all(dir_);
    for (const char* folder : {"", "/session", "/c", "/data", "/config"})
      ASSERT_EQ(mkdir((dir_ + folder).c_str(), 0700), 0) << dir_ + folder;
  }
  void TearDown() override {
    if (!dir_.empty() && !HasFailure()) std::filesystem::remove_all(dir_);
  }

  XvfbSession xvfb_;
  std::string dir_;
};

TEST_P(LostDisplay, ProgramEndsWithOneLineAndNonZeroStatus) {
  std::vector<std::string> argv = {GetParam().path};
  if (GetParam().helpText) {
    std::ofstream(dir_ + "/shown.hlp", std::ios::binary) << GetParam().helpText;
    argv.push_back(dir_ + "/shown.hlp");
  }
  const std::string errors = dir_ + "/stderr.txt";
  const std::map<std::string, std::string> env = {{"PLATFORM_DISPLAY", ""},
                                                  {"WAYLAND_DISPLAY", ""},
                                                  {"PLATFORM_SCALE", "1"},
                                                  {"PLATFORM_SHOW", ""},
                                                  {"PLATFORM_SESSION_DIR", dir_ + "/session"},
                                                  {"PLATFORM_DRIVE_C", dir_ + "/c"},
                                                  {"PLATFORM_SHELL", ""},
                                                  {"PLATFORM_PROGMAN_DIR", ""},
                                                  {"XDG_DATA_HOME", dir_ + "/data"},
                                                  {"XDG_CONFIG_HOME", dir_ + "/config"}};
  const pid_t program = xvfb_.Spawn(argv, env, errors);
  ASSERT_GT(program, 0);

  const EndAfterLostDisplay end = KillServerUnder(xvfb_, program, errors);
  ASSERT_TRUE(end.windowShown) << "no window before the server went";
  EXPECT_GT(end.status, 0) << "-1: died of a signal, or still running ten seconds later\n" << end.newStderr;
  // One whole line, the platform's, saying what happened.
  EXPECT_EQ(end.newStderr.find('\n'), end.newStderr.size() - 1) << end.newStderr;
  EXPECT_EQ(end.newStderr.rfind("display: ", 0), 0u) << end.newStderr;
  EXPECT_NE(end.newStderr.find("is lost"), std::string::npos) << end.newStderr;
}

INSTANTIATE_TEST_SUITE_P(Programs, LostDisplay,
                         ::testing::Values(Program{"Hello", HELLO_PATH, nullptr},
                                           Program{"Progman", PROGMAN_PATH, nullptr},
                                           Program{"Winhelp", WINHELP_PATH, kHelpFile},
                                           Program{"WinhelpMessageBox", WINHELP_PATH, kRefusedHelpFile}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
