// End to end: an installed program starts only the installation's own help
// viewer and shell. The installation is the second build's (made in
// another folder by second_build.sh, so the test owns that build folder);
// a program that writes down that it ran is planted in every folder where
// a program could look for them apart from its own: the build's programs
// folder, the build layout beside the installed folder, and the build
// layout beside the copy the installer makes on drive C:. On a private
// Xvfb under openbox: F1 in the installed reminder, the installer's start
// of the shell, and F1 in the installer's copy of the reminder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/display/sdl/tests/x11_requests.h"
#include "platform/testing/running_programs.h"
#include "platform/testing/wait_until.h"
#include "platform/testing/xvfb_session.h"

namespace {

namespace fs = std::filesystem;

// Set by CMake: the work folder of second_build.sh, the install prefix
// both builds were configured with, and the private folder under it.
const std::string kWork = SECOND_BUILD_WORK;
const std::string kInstalled = kWork + "/second-installed" + INSTALL_PREFIX;
const std::string kPrograms = kInstalled + "/" + PROGRAMS_DIR;
const std::string kBuildPrograms = kWork + "/a-build-elsewhere/platform/programs/bin";
// The build layout beside the installed folder (libexec/quillet/../platform/programs/bin).
const std::string kBesideInstallation = kInstalled + "/libexec/platform/programs/bin";

std::string Canonical(const std::string& path) {
  std::error_code error;
  const fs::path p = fs::canonical(path, error);
  return error ? std::string() : p.string();
}

class TrustedProgramsOnXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kPrograms + "/quillet.exe")) << "no second installation in " << kWork;
    std::string error;
    if (!xvfb_.Start(1024, 768, &error)) GTEST_SKIP() << "no X server for this test: " << error;
    for (const char* tool : {"xdotool", "env", "openbox"})
      ASSERT_TRUE(HaveTool(tool)) << tool << " is not installed (scripts/packages.txt)";
    // A short folder: the session's sockets live in it.
    static int tests = 0;
    dir_ = ::testing::TempDir() + "trusted_programs_" + std::to_string(::getpid()) + "_" + std::to_string(++tests);
    fs::remove_all(dir_);
    for (const char* folder : {"home", "data", "c/QUILLET", "session"}) fs::create_directories(dir_ + "/" + folder);
    fs::permissions(dir_ + "/session", fs::perms::owner_all);  // a session folder is the user's alone
    marker_ = dir_ + "/planted-programs-that-ran";
    for (const std::string& folder : {kBuildPrograms, kBesideInstallation, dir_ + "/c/platform/programs/bin"})
      for (const char* program : {"winhelp", "progman"}) Plant(folder, program);
    ASSERT_GT(xvfb_.Spawn({"openbox"}, {{"HOME", dir_ + "/home"}}, dir_ + "/openbox.log"), 0);
    ASSERT_TRUE(WaitForWindowManager(xvfb_.Display(), 10000)) << "openbox did not start";
  }

  void TearDown() override {
    for (const char* program : {"winhelp", "progman", "quillet.exe", "install.exe"})
      for (pid_t pid : Ours(program)) ::kill(pid, SIGKILL);
    if (!HasFailure()) fs::remove_all(dir_);
    // The installation is left as it was installed.
    fs::remove_all(kInstalled + "/libexec/platform");
  }

  // A program that writes its own path into the marker file.
  void Plant(const std::string& folder, const std::string& name) {
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    fs::remove(path);
    std::ofstream(path) << "#!/bin/sh\necho \"$0\" >> '" << marker_ << "'\n";
    ::chmod(path.c_str(), 0755);
  }

  // `program` started in `folder` with the user's folders in the test
  // folder and no setting that names other programs.
  pid_t Start(const std::string& program, const std::string& folder, const std::string& log) {
    return xvfb_.Spawn({"env", "-C", folder, program},
                       {{"HOME", dir_ + "/home"},
                        {"XDG_DATA_HOME", dir_ + "/data"},
                        {"XDG_CONFIG_HOME", dir_ + "/config"},
                        {"PLATFORM_PROGRAMS_DIR", ""},
                        {"PLATFORM_SHELL", ""},
                        {"PLATFORM_PROGMAN_DIR", ""},
                        {"PLATFORM_DRIVE_C", dir_ + "/c"},
                        {"PLATFORM_DISPLAY", ""},
                        {"WAYLAND_DISPLAY", ""},
                        {"PLATFORM_SCALE", "1"},
                        {"PLATFORM_SHOW", ""},
                        {"PLATFORM_SESSION_DIR", dir_ + "/session"}},
                       dir_ + "/" + log);
  }

  // Processes of this test's session running `program`, by their executable.
  std::vector<pid_t> Ours(const std::string& program) {
    if (dir_.empty()) return {};
    return ProcessesRunning(program, "PLATFORM_SESSION_DIR",
                            [&](const std::string& folder) { return folder == dir_ + "/session"; });
  }
  std::vector<std::string> Executables(const std::string& program) {
    std::vector<std::string> found;
    for (pid_t pid : Ours(program)) found.push_back(Canonical("/proc/" + std::to_string(pid) + "/exe"));
    return found;
  }

  std::string WaitForWindow(const std::string& pattern) {
    std::string id;
    WaitUntil([&] {
      std::istringstream lines(xvfb_.Run({"xdotool", "search", "--onlyvisible", "--name", pattern}).out);
      std::getline(lines, id);
      return !id.empty();
    });
    return id;
  }

  void PressF1(const std::string& window) {
    ASSERT_EQ(xvfb_.Run({"xdotool", "windowactivate", "--sync", window}).status, 0);
    ASSERT_EQ(xvfb_.Run({"xdotool", "key", "--window", window, "F1"}).status, 0);
  }

  XvfbSession xvfb_;
  std::string dir_;
  std::string marker_;
};

constexpr const char* kReminder = "^Quillet \\(The Reminder Program\\) Ver\\. 2\\.0$";

TEST_F(TrustedProgramsOnXvfb, TheInstalledReminderStartsTheInstalledViewer) {
  ASSERT_GT(Start(kPrograms + "/quillet.exe", dir_ + "/data", "reminder.txt"), 0);
  const std::string window = WaitForWindow(kReminder);
  ASSERT_FALSE(window.empty()) << ReadAll(dir_ + "/reminder.txt");
  PressF1(window);
  ASSERT_FALSE(WaitForWindow("^Quillet Help$").empty()) << ReadAll(dir_ + "/reminder.txt");
  EXPECT_EQ(Executables("winhelp"), std::vector<std::string>{Canonical(kPrograms + "/winhelp")});
  EXPECT_EQ(ReadAll(marker_), "") << "a planted program ran";
}

TEST_F(TrustedProgramsOnXvfb, TheInstalledInstallerStartsTheInstalledShell) {
  ASSERT_GT(Start(kPrograms + "/install.exe", kPrograms, "installer.txt"), 0);
  ASSERT_FALSE(WaitForWindow("^Quillet Installation$").empty())
      << ReadAll(dir_ + "/installer.txt");
  ASSERT_FALSE(WaitForWindow("^Program Manager$").empty()) << ReadAll(dir_ + "/installer.txt");
  EXPECT_EQ(Executables("progman"), std::vector<std::string>{Canonical(kPrograms + "/progman")});
  EXPECT_EQ(ReadAll(marker_), "") << "a planted program ran";
}

// The installer copies the reminder to C:\QUILLET; that copy has neither
// the viewer nor a build's link beside it, and looks nowhere but beside
// itself and in the installation's folder that was compiled in.
TEST_F(TrustedProgramsOnXvfb, TheInstallersCopyOfTheReminderStartsNoBuildsProgram) {
  const std::string copy = dir_ + "/c/QUILLET/quillet.exe";
  fs::copy_file(kPrograms + "/quillet.exe", copy);
  fs::copy_file(kPrograms + "/quillet.hlp", dir_ + "/c/QUILLET/quillet.hlp");
  ASSERT_GT(Start(copy, dir_ + "/c/QUILLET", "copy.txt"), 0);
  const std::string window = WaitForWindow(kReminder);
  ASSERT_FALSE(window.empty()) << ReadAll(dir_ + "/copy.txt");
  PressF1(window);
  // Where it looked, as it says when no viewer is found (the installation's
  // folder compiled in is not on this machine), or the viewer it found.
  std::string searched;
  ASSERT_TRUE(WaitUntil([&] {
    const std::string log = ReadAll(dir_ + "/copy.txt");
    const auto at = log.find("is in none of:");
    if (at != std::string::npos) searched = log.substr(at, log.find('\n', at) - at);
    return !searched.empty() || !Ours("winhelp").empty() || !ReadAll(marker_).empty();
  })) << ReadAll(dir_ + "/copy.txt");
  EXPECT_EQ(ReadAll(marker_), "") << "a planted program ran";
  for (const std::string& viewer : Executables("winhelp"))
    EXPECT_EQ(viewer, Canonical(std::string(INSTALL_PREFIX) + "/" + PROGRAMS_DIR + "/winhelp"));
  EXPECT_EQ(searched.find(kWork + "/a-build-elsewhere"), std::string::npos) << searched;
  EXPECT_EQ(searched.find("/platform/programs/bin"), std::string::npos) << searched;
}

}  // namespace
