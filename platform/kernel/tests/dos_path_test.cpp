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

TEST(DosPath, DriveCIsTheHomeDirectoryByDefault) {
  ScopedEnv c("PLATFORM_DRIVE_C", nullptr);
  ScopedEnv home("HOME", "/home/someone");
  std::string linuxPath;
  EXPECT_EQ(DosPathToLinux("C:\\QUILLET", linuxPath), DOS_OK);
  EXPECT_EQ(linuxPath, "/home/someone/QUILLET");
}

TEST(DosPath, ADriveWithoutADirectoryIsInvalid) {
  ScopedEnv e("PLATFORM_DRIVE_E", nullptr);
  std::string linuxPath = "old";
  EXPECT_EQ(DosPathToLinux("E:\\X", linuxPath), DOS_INVALID_DRIVE);
  EXPECT_EQ(linuxPath, "");
  ScopedEnv c("PLATFORM_DRIVE_C", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(DosPathToLinux("C:\\X", linuxPath), DOS_INVALID_DRIVE);
}

}  // namespace
