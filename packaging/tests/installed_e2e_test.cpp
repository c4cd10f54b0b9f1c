// End to end: the installation made by `cmake --install`, moved to another
// folder (so neither the build's programs nor the folder compiled in for an
// installation are where it looks), on a private Xvfb under openbox. The
// quillet command starts the reminder in the user's data folder (or the one
// QUILLET_DIR names, or a current folder that holds a todo.db), and F1
// starts the help viewer of that installation.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/gdi/png_writer.h"
#include "platform/testing/running_programs.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/xvfb_session.h"
#include "platform/testing/xwd_image.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReminderPattern = "^Quillet \\(The Reminder Program\\) Ver\\. 2\\.0$";
constexpr const char* kViewerPattern = "^Quillet Help$";

std::string Canonical(const std::string& path) {
  std::error_code error;
  const fs::path p = fs::canonical(path, error);
  return error ? std::string() : p.string();
}

class InstalledOnXvfb : public ::testing::Test {
 protected:
  // One installation for the suite: installed, then moved.
  static void SetUpTestSuite() {
    root_ = ::testing::TempDir() + "/installed_e2e_" + std::to_string(getpid());
    fs::remove_all(root_);
    fs::create_directories(root_);
    const std::string installedAt = root_ + "/prefix";
    const std::string command = std::string("'") + CMAKE_COMMAND + "' --install '" + BUILD_DIR + "' --prefix '" +
                                installedAt + "' > '" + root_ + "/install.log' 2>&1";
    installStatus_ = std::system(command.c_str());
    prefix_ = root_ + "/moved";
    if (installStatus_ == 0) fs::rename(installedAt, prefix_);
  }
  static void TearDownTestSuite() {
    if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(root_);
  }

  void SetUp() override {
    ASSERT_EQ(installStatus_, 0) << ReadAll(root_ + "/install.log");
    std::string error;
    if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "env", "openbox"})
      ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
    dir_ = root_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_ + "/home");
    fs::create_directories(dir_ + "/elsewhere");
    ASSERT_GT(xvfb_.Spawn({"openbox"}, {{"HOME", dir_ + "/home"}}, dir_ + "/openbox.log"), 0);
    ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  }

  // The viewers were started by the reminder, detached: they are no
  // children of the test and end here.
  void TearDown() override {
    for (pid_t viewer : Viewers()) ::kill(viewer, SIGKILL);
  }

  // The installed quillet command in `folder`, with the user's folders in
  // the test folder and no setting that points at other programs.
  pid_t StartCommand(const std::string& folder, const std::string& quilletDir, const std::string& session) {
    return xvfb_.Spawn({"env", "-C", folder, prefix_ + "/" + BINDIR + "/quillet"},
                       {{"HOME", dir_ + "/home"},
                        {"XDG_DATA_HOME", dir_ + "/data"},
                        {"XDG_CONFIG_HOME", dir_ + "/config"},
                        {"QUILLET_DIR", quilletDir},
                        {"PLATFORM_PROGRAMS_DIR", ""},
                        {"PLATFORM_DRIVE_C", ""},
                        {"PLATFORM_DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"PLATFORM_SCALE", "1"},
                        {"PLATFORM_SHOW", ""},
                        {"PLATFORM_SESSION_DIR", dir_ + "/" + session}},
                       dir_ + "/" + session + ".txt");
  }

  // The help viewers of this test's sessions, by the program they run.
  std::vector<std::string> ViewerPrograms() {
    std::vector<std::string> programs;
    for (pid_t pid : Viewers()) programs.push_back(Canonical("/proc/" + std::to_string(pid) + "/exe"));
    return programs;
  }

  // Help viewer processes of any of this test's sessions (their session
  // folders are inside the test folder).
  std::vector<pid_t> Viewers() {
    if (dir_.empty()) return {};
    return ProcessesRunning("winhelp", "PLATFORM_SESSION_DIR",
                            [&](const std::string& folder) { return folder.starts_with(dir_ + "/"); });
  }

  std::string VisibleWindows(const std::string& pattern) {
    std::istringstream lines(xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", pattern}).out);
    std::string id;
    std::getline(lines, id);
    return id;
  }

  std::string WaitForWindow(const std::string& pattern) {
    std::string id;
    WaitUntil([&] { return !(id = VisibleWindows(pattern)).empty(); });
    return id;
  }

  void Keep(const std::string& window, const std::string& name) {
    const std::string file = dir_ + "/shot.xwd";
    if (xvfb_.Run({"xwd", "-silent", "-id", window, "-out", file}).status != 0) return;
    Surface image;
    std::string error;
    if (!ReadXwd(ReadAll(file), &image, &error)) return;
    fs::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(WritePng(image, std::string(SCREENSHOT_DIR) + "/" + name, &error)) << error;
  }

  // An icon read back from the window, as a PNG beside the screenshots.
  void KeepIcon(const WindowIconImage& icon, const std::string& name) {
    Surface image;
    image.Resize(icon.width, icon.height);
    for (std::size_t i = 0; i < icon.argb.size(); ++i)
      image.pixels[i] = (icon.argb[i] >> 24) ? (icon.argb[i] & 0xFFFFFF) : 0xE6E6E6;  // transparent as light grey
    fs::create_directories(SCREENSHOT_DIR);
    std::string error;
    EXPECT_TRUE(WritePng(image, std::string(SCREENSHOT_DIR) + "/" + name, &error)) << error;
  }

  static std::string root_;
  static std::string prefix_;
  static int installStatus_;
  XvfbSession xvfb_;
  std::string dir_;
};

std::string InstalledOnXvfb::root_;
std::string InstalledOnXvfb::prefix_;
int InstalledOnXvfb::installStatus_ = -1;

TEST_F(InstalledOnXvfb, TheCommandStartsTheReminderInItsDataFolderAndF1StartsTheInstalledViewer) {
  const pid_t reminder = StartCommand(dir_ + "/elsewhere", "", "session");
  ASSERT_GT(reminder, 0);
  const std::string window = WaitForWindow(kReminderPattern);
  ASSERT_FALSE(window.empty()) << ReadAll(dir_ + "/session.txt");
  EXPECT_EQ(Canonical("/proc/" + std::to_string(reminder) + "/cwd"), Canonical(dir_ + "/data/quillet"))
      << "the data folder, made on the first start";
  EXPECT_EQ(Canonical("/proc/" + std::to_string(reminder) + "/exe"),
            Canonical(prefix_ + "/" + PROGRAMS_DIR + "/quillet.exe"));
  Keep(window, "installed_e2e_reminder.png");
  // A dock matches the window to the menu entry by its class.
  std::string entryClass;
  std::istringstream entry(ReadAll(prefix_ + "/" + DATADIR + "/applications/org.quillet.Quillet.desktop"));
  for (std::string line; std::getline(entry, line);)
    if (line.starts_with("StartupWMClass=")) entryClass = line.substr(15);
  EXPECT_FALSE(entryClass.empty()) << "the menu entry names no window class";
  EXPECT_EQ(WindowClassOf(xvfb_.Display(), window), entryClass);

  ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", window}).status, 0);
  ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--window", window, "F1"}).status, 0);
  const std::string viewer = WaitForWindow(kViewerPattern);
  ASSERT_FALSE(viewer.empty()) << "no help viewer with the help file: " << ReadAll(dir_ + "/session.txt");
  EXPECT_EQ(ViewerPrograms(), std::vector<std::string>{Canonical(prefix_ + "/" + PROGRAMS_DIR + "/winhelp")})
      << "the viewer of the installation, not the build's";
  Keep(viewer, "installed_e2e_help.png");

  // The task bar shows each program by its own icon.
  WindowIconImage reminderIcon, viewerIcon;
  ASSERT_TRUE(WindowIconOf(xvfb_.Display(), window, &reminderIcon)) << "the reminder's window has no icon";
  ASSERT_TRUE(WindowIconOf(xvfb_.Display(), viewer, &viewerIcon)) << "the viewer's window has no icon";
  EXPECT_NE(reminderIcon.argb, viewerIcon.argb) << "the viewer shows the reminder's or a generic icon";
  KeepIcon(reminderIcon, "installed_e2e_reminder_icon.png");
  KeepIcon(viewerIcon, "installed_e2e_help_icon.png");
}

// Where the command starts the reminder: a named folder (made when
// missing) before a current folder with a todo.db, before the data folder.
TEST_F(InstalledOnXvfb, TheCommandPicksTheFolderOfTheData) {
  fs::create_directories(dir_ + "/with-data");
  std::ofstream(dir_ + "/with-data/todo.db") << "";
  struct Case {
    const char* current;
    const char* quilletDir;
    const char* expected;
  } cases[] = {
      {"with-data", "", "with-data"},
      {"with-data", "named/reminders", "named/reminders"},
      {"elsewhere", "named/reminders", "named/reminders"},
      {"elsewhere", "", "data/quillet"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " with QUILLET_DIR=" + c.quilletDir);
    const std::string session = "session" + std::to_string(n++);
    const std::string named = *c.quilletDir ? dir_ + "/" + c.quilletDir : "";
    const pid_t reminder = StartCommand(dir_ + "/" + c.current, named, session);
    ASSERT_GT(reminder, 0);
    ASSERT_FALSE(WaitForWindow(kReminderPattern).empty()) << ReadAll(dir_ + "/" + session + ".txt");
    EXPECT_EQ(Canonical("/proc/" + std::to_string(reminder) + "/cwd"), Canonical(dir_ + "/" + c.expected));
    ::kill(reminder, SIGKILL);
    xvfb_.WaitExit(reminder, 10000);
    ASSERT_TRUE(WaitUntil([&] { return VisibleWindows(kReminderPattern).empty(); })) << "the window stays";
  }
}

}  // namespace
