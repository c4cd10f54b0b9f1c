// Command lines with blanks in the folder, the file name and the arguments:
// the longest leading part that names an existing program file is the
// program, the rest its arguments; and the Exec= value written for it
// splits back, by the desktop-entry rules, into the same program and
// arguments.
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/programs/progman/desktop_entries.h"
#include "platform/programs/progman/item_program.h"
#include "platform/programs/progman/tests/desktop_exec_split.h"
#include "platform/programs/progman/tests/temp_folder.h"

namespace {

class ItemProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive_ = temp_.path() + "/drive c";
    setenv("PLATFORM_DRIVE_C", drive_.c_str(), 1);
    for (const char* folder : {"", "/Quillet Reminder", "/Quillet", "/My Apps", "/Tools", "/Plain"})
      ASSERT_EQ(mkdir((drive_ + folder).c_str(), 0755), 0) << folder;
    for (const char* program : {"/Quillet Reminder/quillet.exe", "/My Apps/run me.exe", "/Tools/run",
                                "/Tools/run me.exe", "/Plain/p.exe"})
      MakeFile(program, 0755);
    MakeFile("/Plain/data file", 0644);  // not a program: no one may run it
  }
  void TearDown() override { unsetenv("PLATFORM_DRIVE_C"); }

  void MakeFile(const std::string& name, mode_t mode) {
    std::ofstream(drive_ + name) << "x";
    ASSERT_EQ(chmod((drive_ + name).c_str(), mode), 0) << name;
  }

  TempFolder temp_;
  std::string drive_;
};

struct Case {
  const char* commandLine;
  const char* program;  // under the drive's folder
  std::vector<std::string> arguments;
};

TEST_F(ItemProgramTest, TheLongestLeadingPartNamingAProgramFileIsTheProgram) {
  const Case cases[] = {
      // A folder with a blank, next to a folder named like its first word.
      {"C:\\Quillet Reminder\\quillet.exe", "/Quillet Reminder/quillet.exe", {}},
      {"  C:\\Quillet Reminder\\quillet.exe  ", "/Quillet Reminder/quillet.exe", {}},
      // Blanks in the folder, the file name and between the arguments.
      {"C:\\My Apps\\run me.exe one  two three", "/My Apps/run me.exe", {"one", "two", "three"}},
      // Both "run" and "run me.exe" are programs: the longer one wins.
      {"C:\\Tools\\run me.exe x", "/Tools/run me.exe", {"x"}},
      {"C:\\Tools\\run x y", "/Tools/run", {"x", "y"}},
      {"C:\\Plain\\p.exe C:\\My Apps\\a b", "/Plain/p.exe", {"C:\\My", "Apps\\a", "b"}},
      // No leading part names a program: the first word is the program.
      {"C:\\Missing Folder\\a.exe b", "/Missing", {"Folder\\a.exe", "b"}},
      {"C:\\Plain\\data file arg", "/Plain/data", {"file", "arg"}},
  };
  for (const Case& c : cases) {
    ItemProgram program;
    std::string error;
    ASSERT_TRUE(ResolveItemProgram(c.commandLine, program, &error)) << c.commandLine << ": " << error;
    const std::string path = drive_ + c.program;
    EXPECT_EQ(program.path, path) << c.commandLine;
    EXPECT_EQ(program.folder, path.substr(0, path.find_last_of('/'))) << c.commandLine;
    EXPECT_EQ(program.arguments, c.arguments) << c.commandLine;

    // A desktop-entry reader splits the Exec= value the same way.
    std::vector<std::string> expected{path};
    expected.insert(expected.end(), c.arguments.begin(), c.arguments.end());
    const auto split = SplitExecValue(ExecValue(program));
    ASSERT_TRUE(split.has_value()) << ExecValue(program);
    EXPECT_EQ(*split, expected) << ExecValue(program);
  }
}

TEST_F(ItemProgramTest, TheDefaultCaptionIsTheResolvedProgramsName) {
  EXPECT_EQ(DefaultItemCaption("C:\\Quillet Reminder\\quillet.exe"), "quillet");
  EXPECT_EQ(DefaultItemCaption("C:\\My Apps\\run me.exe one two"), "run me");
  EXPECT_EQ(DefaultItemCaption("C:\\Missing Folder\\a.exe"), "Missing");
}

TEST_F(ItemProgramTest, LinesThatNameNoProgramAreRefused) {
  for (const char* line : {"", "   ", "C:\\Quillet\\", "Q:\\x.exe", "relative.exe"}) {
    ItemProgram program;
    std::string error;
    EXPECT_FALSE(ResolveItemProgram(line, program, &error)) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

}  // namespace
