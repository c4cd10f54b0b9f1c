// The reminder and its installer when their X server goes away (a crash, a
// logout, a cut ssh -X link): each ends by itself with a non-zero status
// and one line on stderr that says so, in its main window or with a dialog
// open, and writes nothing: the reminder's files stay as the last change
// left them, and the installer has made nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "quillet/window/e2e/reminder_on_xvfb.h"
#include "platform/testing/lost_display.h"

namespace {

constexpr const char* kItems = "93/01/05 Buy a tree\r\n93/12/24 Dentist\r\n";

class LostDisplay : public ReminderOnXvfb {
 protected:
  // What every program must do once its server is gone.
  static void ExpectCleanEnd(const EndAfterLostDisplay& end) {
    ASSERT_TRUE(end.windowShown) << "no window before the server went";
    EXPECT_GT(end.status, 0) << "-1: died of a signal, or still running ten seconds later\n" << end.newStderr;
    // One whole line, the platform's, saying what happened.
    EXPECT_EQ(end.newStderr.find('\n'), end.newStderr.size() - 1) << end.newStderr;
    EXPECT_EQ(end.newStderr.rfind("display: ", 0), 0u) << end.newStderr;
    EXPECT_NE(end.newStderr.find("is lost"), std::string::npos) << end.newStderr;
  }
  void ExpectFilesAsBefore() {
    EXPECT_EQ(ReadFile("todo.db"), kItems);
    EXPECT_FALSE(FileExists("todo.bk"));
    EXPECT_FALSE(FileExists("todo.tmp"));
  }
};

TEST_F(LostDisplay, ReminderInItsMainWindow) {
  WriteFile("todo.db", kItems);
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  ASSERT_FALSE(FindMainWindow().empty()) << ReadFile("stderr.txt");
  ExpectCleanEnd(KillServerUnder(xvfb_, reminder, Path("stderr.txt")));
  ExpectFilesAsBefore();
}

TEST_F(LostDisplay, ReminderWithItsAddDialogOpen) {
  WriteFile("todo.db", kItems);
  const pid_t reminder = StartReminder("stderr.txt");
  ASSERT_GT(reminder, 0);
  const std::string mainWindow = FindMainWindow();
  ASSERT_FALSE(mainWindow.empty()) << ReadFile("stderr.txt");
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowfocus", "--sync", mainWindow}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "F5"}).status, 0);
  ASSERT_FALSE(WaitForWindow("^Add Data Item$").empty()) << ReadFile("stderr.txt");
  ExpectCleanEnd(KillServerUnder(xvfb_, reminder, Path("stderr.txt")));
  ExpectFilesAsBefore();
}

TEST_F(LostDisplay, InstallerWithTheShellItTalksTo) {
  const std::string drive = Path("c");
  std::filesystem::create_directories(drive);
  const std::map<std::string, std::string> env = {{"PLATFORM_DISPLAY", ""},
                                                  {"WAYLAND_DISPLAY", ""},
                                                  {"PLATFORM_SCALE", "1"},
                                                  {"PLATFORM_SHOW", ""},
                                                  {"PLATFORM_SHELL", ""},
                                                  {"PLATFORM_DRIVE_C", drive},
                                                  {"XDG_DATA_HOME", Path("data")},
                                                  {"XDG_CONFIG_HOME", Path("config")},
                                                  {"PLATFORM_SESSION_DIR", Path("session")}};
  // The shell first, with a stderr of its own (the installer would start
  // it with its own stderr otherwise).
  const pid_t shell = xvfb_.Spawn({PROGMAN_PATH}, env, Path("progman.txt"));
  ASSERT_GT(shell, 0);
  ASSERT_FALSE(WaitForWindow("^Program Manager$").empty()) << ReadFile("progman.txt");
  const pid_t installer =
      xvfb_.Spawn({"env", "-C", DIST_DIR, std::string(DIST_DIR) + "/install.exe"}, env, Path("install.txt"));
  ASSERT_GT(installer, 0);
  ASSERT_FALSE(WaitForWindow("^Quillet Installation$").empty()) << ReadFile("install.txt");

  ExpectCleanEnd(KillServerUnder(xvfb_, installer, Path("install.txt")));
  EXPECT_TRUE(std::filesystem::is_empty(drive)) << "the installer made nothing";
  // The server is gone already: the shell's end is only waited for.
  const int shellStatus = xvfb_.WaitExit(shell, 10000);
  EXPECT_GT(shellStatus, 0);
  const std::string shellErrors = ReadFile("progman.txt");
  EXPECT_EQ(std::count(shellErrors.begin(), shellErrors.end(), '\n'), 1) << shellErrors;
}

}  // namespace
