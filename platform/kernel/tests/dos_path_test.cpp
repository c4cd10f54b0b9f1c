/*
 * Checks how DOS paths become Linux paths, using environment variables to say which directory
 * stands for each drive. The tables give a DOS spelling and the exact Linux result, covering drive
 * letters, separators, "..", embedded NUL bytes and drives with no directory. Each test sets the
 * variables it depends on through ScopedEnv before it translates anything.
 */
#include "platform/kernel/dos_path.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/kernel/dos_error.h"
#include "platform/testing/scoped_env.h"

namespace {

struct PathCase {
  const char* dos;
  const char* linux;
};

TEST(DosPath, MapsDrivesAndBackslashes) {
  ScopedEnv c("PLATFORM_DRIVE_C", "/srv/drive-c/");
  ScopedEnv d("PLATFORM_DRIVE_D", "/mnt/d");
  // The drive letter may be in either case, but the rest keeps its case and its bytes. On a drive,
  // repeated slashes and "." vanish and ".." stops at the root: "C:\..\..\..\etc" cannot climb
  // above /srv/drive-c. The slash ending the C setting must not be doubled.
  const PathCase cases[] = {
      {"C:\\QUILLET", "/srv/drive-c/QUILLET"},
      {"c:\\quillet\\todo.db", "/srv/drive-c/quillet/todo.db"},
      {"C:\\QUILLET\\", "/srv/drive-c/QUILLET"},
      {"C:\\", "/srv/drive-c"},
      {"C:", "/srv/drive-c"},
      {"C:QUILLET", "/srv/drive-c/QUILLET"},
      {"C:/a//b/./c", "/srv/drive-c/a/b/c"},
      {"C:\\a\\..\\b", "/srv/drive-c/b"},
      {"C:\\..\\..\\etc", "/srv/drive-c/etc"},
      {"D:\\GAMES", "/mnt/d/GAMES"},
      {"todo.db", "todo.db"},
      {"SUB\\todo.db", "SUB/todo.db"},
      {"\xC9T\xC9\\x", "\xC9T\xC9/x"},
  };
  for (const PathCase& p : cases) {
    std::string linuxPath;
    EXPECT_EQ(DosPathToLinux(p.dos, linuxPath), DOS_OK) << p.dos;
    EXPECT_EQ(linuxPath, p.linux) << p.dos;
  }
}

// A path without a drive is on the current drive (C:): from its root when it
// starts with a backslash, else from the current folder; it never becomes
// an absolute Linux path.
TEST(DosPath, APathWithoutADriveStaysOnTheCurrentDrive) {
  ScopedEnv c("PLATFORM_DRIVE_C", "/srv/drive-c");
  // Only a leading separator ties the path to the drive's root. Relative paths have their
  // separators changed but keep "." and "..", so "..\x" stays "../x".
  const PathCase cases[] = {
      {"\\ETC\\PASSWD", "/srv/drive-c/ETC/PASSWD"},
      {"/etc/passwd", "/srv/drive-c/etc/passwd"},
      {"\\..\\..\\etc", "/srv/drive-c/etc"},
      {"\\", "/srv/drive-c"},
      {"..\\x", "../x"},
      {".\\a\\.\\b", "./a/./b"},
  };
  for (const PathCase& p : cases) {
    std::string linuxPath;
    EXPECT_EQ(DosPathToLinux(p.dos, linuxPath), DOS_OK) << p.dos;
    EXPECT_EQ(linuxPath, p.linux) << p.dos;
  }
}

// DOS ends a name at its first NUL; what follows must not change the path.
TEST(DosPath, APathEndsAtItsFirstNul) {
  ScopedEnv c("PLATFORM_DRIVE_C", "/srv/drive-c");
  using namespace std::string_literals;
  // The DOS side is a std::string, as a C string would lose everything after the NUL before the
  // call. In the second row the cut leaves "C:\..", which is the drive's root.
  const struct {
    std::string dos;
    const char* linux;
  } cases[] = {
      {"C:\\a\0\\..\\..\\..\\etc"s, "/srv/drive-c/a"},
      {"C:\\..\0..\\..\\etc"s, "/srv/drive-c"},
      {"C:\\..\\.\0.\\etc"s, "/srv/drive-c"},
      {"todo.db\0/etc/passwd"s, "todo.db"},
      {"\0\\etc"s, ""},
  };
  for (const auto& p : cases) {
    std::string linuxPath;
    EXPECT_EQ(DosPathToLinux(p.dos, linuxPath), DOS_OK) << testing::PrintToString(p.dos);
    EXPECT_EQ(linuxPath, p.linux) << testing::PrintToString(p.dos);
    EXPECT_EQ(linuxPath.find('\0'), std::string::npos);
  }
}

TEST(DosPath, DriveCIsTheHomeDirectoryByDefault) {
  ScopedEnv c("PLATFORM_DRIVE_C", nullptr);
  ScopedEnv home("HOME", "/home/someone");
  std::string linuxPath;
  EXPECT_EQ(DosPathToLinux("C:\\QUILLET", linuxPath), DOS_OK);
  EXPECT_EQ(linuxPath, "/home/someone/QUILLET");
}

TEST(DosPath, ADriveWithoutADirectoryIsInvalid) {
  ScopedEnv e("PLATFORM_DRIVE_E", nullptr);
  // The old text must be cleared on failure, so a caller that ignores the error does not reuse a
  // previous path.
  std::string linuxPath = "old";
  EXPECT_EQ(DosPathToLinux("E:\\X", linuxPath), DOS_INVALID_DRIVE);
  EXPECT_EQ(linuxPath, "");
  // Drive C is valid without its own setting only while HOME can stand in for it.
  ScopedEnv c("PLATFORM_DRIVE_C", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(DosPathToLinux("C:\\X", linuxPath), DOS_INVALID_DRIVE);
}

}  // namespace
