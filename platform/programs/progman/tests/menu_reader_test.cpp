// The published files as the desktop reads them: the merged menu file is
// well-formed XML with the menu format's document type line (xmllint), and
// GNOME's menu library, reading this machine's GNOME and LXDE applications
// menus, shows the installer's item exactly once, in its group's submenu,
// with a command line whose program is the installed one although its
// folder holds a blank; and once the group is deleted, shows nothing of it.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/program_shell.h"
#include "platform/programs/progman/tests/child_process.h"
#include "platform/programs/progman/tests/temp_folder.h"

namespace {

constexpr const char* kRequest =
    "[CreateGroup(My Reminders)][ShowGroup(My Reminders,1)]"
    "[AddItem(C:\\Quillet Reminder\\quillet.exe,Quillet,C:\\Quillet Reminder\\quillet.exe,0)]";

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MenuReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = temp_.path() + "/c";
    setenv("PLATFORM_DRIVE_C", drive_.c_str(), 1);
    // The installed program, and a folder named like the first word of its
    // folder, as a home folder may well have.
    ASSERT_EQ(system(("mkdir -p '" + drive_ + "/Quillet Reminder' '" + drive_ + "/Quillet'").c_str()), 0);
    program_ = drive_ + "/Quillet Reminder/quillet.exe";
    std::ofstream(program_) << "#!/bin/sh\n";
    ASSERT_EQ(chmod(program_.c_str(), 0755), 0);
    folders_.data = temp_.path() + "/data/platform-progman";
    folders_.applications = temp_.path() + "/data/applications";
    folders_.directories = temp_.path() + "/data/desktop-directories";
    folders_.mergedMenus = temp_.path() + "/config/menus/applications-merged";
    ProgramShell shell(folders_);
    const ExecuteOutcome out = shell.Execute(kRequest);
    ASSERT_TRUE(out.ok) << out.error;
    group_ = shell.State().groups.at(0);
  }
  void TearDown() override { unsetenv("PLATFORM_DRIVE_C"); }

  // The menu `menuFile` as GNOME's menu library reads it, in the
  // environment a desktop's session gives its menu: this user's folders
  // first, then the system's, and the desktop's menu prefix.
  ChildRun ReadMenuAs(const std::string& desktop, const std::string& menuFile) {
    return RunChild({"/usr/bin/env", "-i", "PATH=/usr/bin:/bin", "HOME=" + temp_.path(),
                     "XDG_DATA_HOME=" + temp_.path() + "/data", "XDG_CONFIG_HOME=" + temp_.path() + "/config",
                     "XDG_DATA_DIRS=/usr/local/share:/usr/share", "XDG_CONFIG_DIRS=/etc/xdg",
                     "XDG_MENU_PREFIX=" + desktop + "-", PYTHON3, MENU_PLACES, "gmenu", menuFile});
  }

  TempFolder temp_;
  std::string drive_;
  std::string program_;
  ShellFolders folders_;
  ProgramGroup group_;
};

TEST_F(MenuReaderTest, TheMergedMenuFileIsWellFormedAndHasItsDocumentType) {
  const std::string menu = folders_.mergedMenus + "/" + GroupFileStem(group_) + ".menu";
  EXPECT_EQ(Read(menu).rfind("<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"", 0), 0u) << Read(menu);
  const ChildRun lint = RunChild({XMLLINT, "--noout", "--nonet", menu});
  EXPECT_EQ(lint.exitCode, 0) << "xmllint (package libxml2-utils) refused " << menu;
}

TEST_F(MenuReaderTest, GnomeAndLxdeMenusShowTheItemOnceInItsGroup) {
  const std::string entryId = ItemFileName(group_, group_.items.at(0));
  for (const std::string desktop : {"gnome", "lxde"}) {
    const std::string menuFile = desktop + "-applications.menu";
    if (access(("/etc/xdg/menus/" + menuFile).c_str(), R_OK) != 0)
      GTEST_SKIP() << "/etc/xdg/menus/" << menuFile << " is not installed (packages gnome-menus, lxmenu-data)";
    const ChildRun run = ReadMenuAs(desktop, menuFile);
    if (run.exitCode == 77)
      GTEST_SKIP() << "GNOME's menu library is not installed (packages python3-gi, gir1.2-gmenu-3.0)";
    ASSERT_EQ(run.exitCode, 0) << menuFile;
    EXPECT_EQ(run.out, "My Reminders\t" + entryId + "\t" + program_ + "\n") << menuFile;
  }
}

// The group deleted by the request the shell's interface has for it: the
// menus, read as the desktop reads them, hold nothing of progman's any more.
TEST_F(MenuReaderTest, ADeletedGroupLeavesGnomeAndLxdeMenus) {
  ProgramShell shell(folders_);
  ASSERT_TRUE(shell.Load());
  const ExecuteOutcome out = shell.Execute("[DeleteGroup(My Reminders)]");
  ASSERT_TRUE(out.ok) << out.error;
  for (const std::string desktop : {"gnome", "lxde"}) {
    const std::string menuFile = desktop + "-applications.menu";
    if (access(("/etc/xdg/menus/" + menuFile).c_str(), R_OK) != 0)
      GTEST_SKIP() << "/etc/xdg/menus/" << menuFile << " is not installed (packages gnome-menus, lxmenu-data)";
    const ChildRun run = ReadMenuAs(desktop, menuFile);
    if (run.exitCode == 77)
      GTEST_SKIP() << "GNOME's menu library is not installed (packages python3-gi, gir1.2-gmenu-3.0)";
    ASSERT_EQ(run.exitCode, 0) << menuFile;
    EXPECT_EQ(run.out, "") << menuFile;
  }
}

}  // namespace
