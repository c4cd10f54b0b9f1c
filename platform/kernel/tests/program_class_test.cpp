// The class name a program's windows carry for the desktop.
#include "platform/kernel/program_class.h"

#include <gtest/gtest.h>

namespace {

// Only an ending .exe is removed, in capitals or not, so a.exe.bak stays whole. If that leaves
// nothing, the name is platform, but an empty path gives an empty name.
TEST(ProgramClass, TheExecutablesNameWithoutExe) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"/usr/libexec/quillet/quillet.exe", "quillet"},
      {"/home/u/QUILLET/QUILLET.EXE", "QUILLET"},
      {"/usr/libexec/quillet/winhelp", "winhelp"},
      {"install.exe", "install"},
      {"/opt/x/.exe", "platform"},
      {"/opt/x/a.exe.bak", "a.exe.bak"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ProgramClassName(c.path), c.expected) << c.path;
}

}  // namespace
