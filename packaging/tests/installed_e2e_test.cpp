// End to end: the installation made by `cmake --install`, moved to another
// folder (so neither the build's programs nor the folder compiled in for an
// installation are where it looks), on a private Xvfb under openbox. The
// quillet command starts the reminder in the user's data folder (or the one
// QUILLET_DIR names, or a current folder that holds a todo.db), and F1
// starts the help viewer of that installation. A dock finds the menu entry
// of the window, installed or packaged; each program's window carries its
// own icon; on a HiDPI desktop the reminder is drawn at the desktop's scale.
// Screenshots and the icons read back go to SCREENSHOT_DIR.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <utility>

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
constexpr const char* kInstallerPattern = "^Quillet Installation$";
constexpr const char* kShellPattern = "^Program Manager$";

// The StartupWMClass of a desktop entry's text ("" when it has none).
std::string EntryClass(const std::string& text) {
  std::string found;
  std::istringstream entry(text);
  for (std::string line; std::getline(entry, line);)
    if (line.starts_with("StartupWMClass=")) found = line.substr(15);
  return found;
}

// Whether a window icon shows something: mostly opaque, in a few colours
// (neither empty nor one flat colour).
bool ShowsAnImage(const WindowIconImage& icon) {
  std::size_t opaque = 0;
  std::set<std::uint32_t> colours;
  for (std::uint32_t pixel : icon.argb) {
    if ((pixel >> 24) == 0) continue;
    ++opaque;
    colours.insert(pixel);
  }
  return icon.width >= 16 && icon.height >= 16 && opaque * 4 >= icon.argb.size() && colours.size() >= 3;
}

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

  // The screen's size in pixels.
  virtual std::pair<int, int> Screen() const { return {1024, 768}; }

  void SetUp() override {
    ASSERT_EQ(installStatus_, 0) << ReadAll(root_ + "/install.log");
    std::string error;
    if (!xvfb_.Start(Screen().first, Screen().second, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "env", "openbox"})
      ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
    dir_ = root_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir_ + "/home");
    fs::create_directories(dir_ + "/elsewhere");
    ASSERT_GT(xvfb_.Spawn({"openbox"}, {{"HOME", dir_ + "/home"}}, dir_ + "/openbox.log"), 0);
    ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  }

  // The viewers and the shell were started by other programs, detached:
  // they are no children of the test and end here.
  void TearDown() override {
    for (const char* program : {"winhelp", "progman"})
      for (pid_t pid : Started(program)) ::kill(pid, SIGKILL);
  }

  // An installed command of bin/ in `folder`, with the user's folders in
  // the test folder and no setting that points at other programs; `extra`
  // settings go over those (an empty value removes one).
  pid_t StartInstalled(const std::string& command, const std::string& folder, const std::string& session,
                       const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> env = {{"HOME", dir_ + "/home"},
                                              {"XDG_DATA_HOME", dir_ + "/data"},
                                              {"XDG_CONFIG_HOME", dir_ + "/config"},
                                              {"PLATFORM_PROGRAMS_DIR", ""},
                                              {"PLATFORM_SHELL", ""},
                                              {"PLATFORM_PROGMAN_DIR", ""},
                                              {"PLATFORM_DRIVE_C", ""},
                                              {"PLATFORM_DISPLAY", ""},
                                              {"WAYLAND_DISPLAY", ""},
                                              {"PLATFORM_SCALE", "1"},
                                              {"GDK_SCALE", ""},
                                              {"PLATFORM_SHOW", ""},
                                              {"PLATFORM_SESSION_DIR", dir_ + "/" + session}};
    for (const auto& [name, value] : extra) env[name] = value;
    return xvfb_.Spawn({"env", "-C", folder, prefix_ + "/" + BINDIR + "/" + command}, env,
                       dir_ + "/" + session + ".txt");
  }

  // The installed quillet command, the data folder named by `quilletDir`.
  pid_t StartCommand(const std::string& folder, const std::string& quilletDir, const std::string& session,
                     const std::map<std::string, std::string>& extra = {}) {
    std::map<std::string, std::string> env = extra;
    env["QUILLET_DIR"] = quilletDir;
    return StartInstalled("quillet", folder, session, env);
  }

  // The reminder started by the command and its help viewer started by F1;
  // their windows.
  void StartReminderAndViewer(std::string* reminder, std::string* viewer) {
    ASSERT_GT(StartCommand(dir_ + "/elsewhere", "", "session"), 0);
    *reminder = WaitForWindow(kReminderPattern);
    ASSERT_FALSE(reminder->empty()) << ReadAll(dir_ + "/session.txt");
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", *reminder}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--window", *reminder, "F1"}).status, 0);
    *viewer = WaitForWindow(kViewerPattern);
    ASSERT_FALSE(viewer->empty()) << "no help viewer with the help file: " << ReadAll(dir_ + "/session.txt");
  }

  // The help viewers of this test's sessions, by the program they run.
  std::vector<std::string> ViewerPrograms() {
    std::vector<std::string> programs;
    for (pid_t pid : Viewers()) programs.push_back(Canonical("/proc/" + std::to_string(pid) + "/exe"));
    return programs;
  }

  // Help viewer processes of any of this test's sessions.
  std::vector<pid_t> Viewers() { return Started("winhelp"); }

  // Processes running `program` in any of this test's sessions (their
  // session folders are inside the test folder).
  std::vector<pid_t> Started(const std::string& program) {
    if (dir_.empty()) return {};
    return ProcessesRunning(program, "PLATFORM_SESSION_DIR",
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

  // A screenshot of the window (empty when none could be taken).
  Surface Shot(const std::string& window, const std::string& name) {
    const std::string file = dir_ + "/shot.xwd";
    Surface image;
    const auto shot = xvfb_.Run({"xwd", "-silent", "-id", window, "-out", file});
    if (shot.status != 0) {
      ADD_FAILURE() << "no screenshot of window " << window << " for " << name << ": " << shot.out;
      return image;
    }
    std::string error;
    if (!ReadXwd(ReadAll(file), &image, &error)) {
      ADD_FAILURE() << "the screenshot for " << name << " cannot be read: " << error;
      return Surface();
    }
    return image;
  }

  // A screenshot of the window, kept as a PNG; the image.
  Surface Keep(const std::string& window, const std::string& name) {
    Surface image = Shot(window, name);
    if (image.width == 0) return image;
    std::string error;
    fs::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(WritePng(image, std::string(SCREENSHOT_DIR) + "/" + name, &error)) << error;
    return image;
  }

  // As Keep, once the window has painted: a window that has just appeared
  // may still be drawing its children, so shots are taken until two in a row
  // agree but for the clock and the caret.
  Surface KeepPainted(const std::string& window, const std::string& name) {
    Surface last = Shot(window, name);
    WaitUntil([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      Surface next = Shot(window, name);
      const bool settled = next.width == last.width && next.height == last.height &&
                           ShareOf(next, last, 1) >= 0.99;
      last = std::move(next);
      return settled;
    });
    return Keep(window, name);
  }

  // The share of the pixels of `small` that `large` has at every `step`-th
  // pixel of every `step`-th row.
  static double ShareOf(const Surface& small, const Surface& large, int step) {
    std::size_t same = 0, all = 0;
    for (int y = 0; y < small.height && step * y < large.height; ++y)
      for (int x = 0; x < small.width && step * x < large.width; ++x, ++all)
        same += small.At(x, y) == large.At(step * x, step * y);
    return all ? double(same) / double(all) : 0.0;
  }

  // Waits until no visible window matches `pattern`.
  bool WaitUntilGone(const std::string& pattern) {
    return WaitUntil([&] { return VisibleWindows(pattern).empty(); });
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

  // The Debian package of the build, made by CPack into the test folder,
  // and the text of the file of it whose path ends in `suffix` ("" with a
  // failure when there is none).
  std::string PackagedFile(const std::string& suffix) {
    const std::string folder = dir_ + "/package";
    const std::string pack = std::string("'") + CPACK_COMMAND + "' --config '" + BUILD_DIR +
                             "/CPackConfig.cmake' -B '" + folder + "' > '" + dir_ + "/cpack.log' 2>&1";
    if (std::system(pack.c_str()) != 0) {
      ADD_FAILURE() << "cpack failed: " << ReadAll(dir_ + "/cpack.log");
      return {};
    }
    const std::string extract = "dpkg-deb --fsys-tarfile '" + folder + "/'*.deb | tar -xOf - --wildcards '*" +
                                suffix + "' > '" + dir_ + "/packaged.txt'";
    if (std::system(extract.c_str()) != 0) ADD_FAILURE() << "the package holds no file *" << suffix;
    return ReadAll(dir_ + "/packaged.txt");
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
  // A dock matches the window to the menu entry by its class: the entry
  // that cmake --install made and the one the Debian package holds.
  const std::string windowClass = WindowClassOf(xvfb_.Display(), window);
  const std::string entry = std::string(DATADIR) + "/applications/org.quillet.Quillet.desktop";
  const std::string installedClass = EntryClass(ReadAll(prefix_ + "/" + entry));
  EXPECT_FALSE(installedClass.empty()) << "the installed menu entry names no window class";
  EXPECT_EQ(windowClass, installedClass);
  const std::string packagedClass = EntryClass(PackagedFile("/" + entry));
  EXPECT_FALSE(packagedClass.empty()) << "the packaged menu entry names no window class";
  EXPECT_EQ(windowClass, packagedClass);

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

// The task bar shows each program by its own icon: the reminder, its help
// viewer, the installer (quillet-install) and the shell the installer
// starts; each icon an image, none the same as another's.
TEST_F(InstalledOnXvfb, EachProgramsWindowCarriesItsOwnIcon) {
  std::string reminder, viewer;
  ASSERT_NO_FATAL_FAILURE(StartReminderAndViewer(&reminder, &viewer));
  fs::create_directories(dir_ + "/c");
  ASSERT_GT(StartInstalled("quillet-install", dir_ + "/elsewhere", "session", {{"PLATFORM_DRIVE_C", dir_ + "/c"}}), 0);
  const std::string installer = WaitForWindow(kInstallerPattern);
  ASSERT_FALSE(installer.empty()) << ReadAll(dir_ + "/session.txt");
  const std::string shell = WaitForWindow(kShellPattern);
  ASSERT_FALSE(shell.empty()) << "the installer started no shell: " << ReadAll(dir_ + "/session.txt");
  std::vector<std::string> shells;
  for (pid_t pid : Started("progman")) shells.push_back(Canonical("/proc/" + std::to_string(pid) + "/exe"));
  EXPECT_EQ(shells, std::vector<std::string>{Canonical(prefix_ + "/" + PROGRAMS_DIR + "/progman")})
      << "the shell of the installation";

  const std::pair<const char*, std::string> windows[] = {
      {"reminder", reminder}, {"help", viewer}, {"installer", installer}, {"shell", shell}};
  std::vector<WindowIconImage> icons;
  for (const auto& [name, window] : windows) {
    SCOPED_TRACE(name);
    WindowIconImage icon;
    ASSERT_TRUE(WindowIconOf(xvfb_.Display(), window, &icon)) << "the window has no icon";
    EXPECT_TRUE(ShowsAnImage(icon)) << icon.width << " x " << icon.height << ", blank or one colour";
    KeepIcon(icon, std::string("installed_e2e_") + name + "_icon.png");
    icons.push_back(icon);
  }
  for (std::size_t a = 0; a < icons.size(); ++a)
    for (std::size_t b = a + 1; b < icons.size(); ++b)
      EXPECT_NE(icons[a].argb, icons[b].argb) << windows[a].first << " and " << windows[b].first << " show one icon";
  Keep(installer, "installed_e2e_installer.png");
  // The shell's window under the installer's: raised for its screenshot.
  ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", shell}).status, 0);
  Keep(shell, "installed_e2e_shell.png");
}

// A HiDPI screen: 2560 x 1600 pixels.
class InstalledOnHiDpiScreen : public InstalledOnXvfb {
 protected:
  std::pair<int, int> Screen() const override { return {2560, 1600}; }
};

// At 192 dpi, as the desktop says in the root window's resources (xrdb's
// Xft.dpi), the reminder is drawn at twice its size: the screenshot at
// scale 1, of a start with PLATFORM_SCALE=1, is the one at the desktop's
// scale taken at every second pixel of every second row. (Only nearly all
// of it: the edit's caret blinks. The window manager's frame is not
// scaled, so the window is not quite twice as high.)
TEST_F(InstalledOnHiDpiScreen, TheReminderFollowsTheDesktopsScale) {
  ASSERT_TRUE(HaveTool("xprop")) << "xprop is not installed (scripts/packages.txt)";
  const pid_t first = StartCommand(dir_ + "/elsewhere", "", "at-one");
  ASSERT_GT(first, 0);
  std::string window = WaitForWindow(kReminderPattern);
  ASSERT_FALSE(window.empty()) << ReadAll(dir_ + "/at-one.txt");
  const Surface one = KeepPainted(window, "installed_e2e_reminder_x1.png");
  ASSERT_GT(one.width, 0);
  ::kill(first, SIGKILL);
  xvfb_.WaitExit(first, 10000);
  ASSERT_TRUE(WaitUntilGone(kReminderPattern)) << "the window stays";

  ASSERT_EQ(xvfb_.Run({"xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                       "Xft.dpi:\t192\n"})
                .status,
            0);
  ASSERT_GT(StartCommand(dir_ + "/elsewhere", "", "at-desktop", {{"PLATFORM_SCALE", ""}}), 0);
  window = WaitForWindow(kReminderPattern);
  ASSERT_FALSE(window.empty()) << ReadAll(dir_ + "/at-desktop.txt");
  const Surface two = KeepPainted(window, "installed_e2e_reminder_x2.png");
  ASSERT_GE(two.width, 2 * one.width - 4) << "at scale 1: " << one.width << " x " << one.height;
  ASSERT_GE(two.height, 2 * one.height - 4) << "at scale 1: " << one.width << " x " << one.height;
  EXPECT_GE(ShareOf(one, two, 2), 0.99) << "the share of the pixels as at scale 1";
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
    ASSERT_TRUE(WaitUntilGone(kReminderPattern)) << "the window stays";
  }
}

}  // namespace
