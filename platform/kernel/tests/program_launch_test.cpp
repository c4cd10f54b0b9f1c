// Starting the platform's programs: the search order, and a detached start
// that runs in the folder asked for and reports what could not start.
#include "platform/kernel/program_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/kernel/tests/scratch_directory.h"

namespace {

std::string ReadWhenThere(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    if (text.str().find('\n') != std::string::npos) return text.str();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

void WriteScript(const std::string& path) {
  std::ofstream(path) << "#!/bin/sh\npwd > \"$1.tmp\" && echo \"$2\" >> \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n";
  ::chmod(path.c_str(), 0755);
}

TEST(ProgramLaunch, StartsInTheFolderAskedForWithItsArguments) {
  ScratchDirectory dir;
  const std::string script = dir.Path().string() + "/tool";
  WriteScript(script);
  const std::string work = dir.Path().string() + "/work";
  ::mkdir(work.c_str(), 0700);
  std::string error;
  ASSERT_TRUE(StartDetachedProgram(script, {dir.Path().string() + "/out", "an argument"}, work, &error)) << error;
  EXPECT_EQ(ReadWhenThere(dir.Path().string() + "/out"), work + "\nan argument\n");
}

TEST(ProgramLaunch, ReportsWhatCannotStart) {
  ScratchDirectory dir;
  const std::string script = dir.Path().string() + "/tool";
  WriteScript(script);
  std::string error;
  EXPECT_FALSE(StartDetachedProgram(dir.Path().string() + "/missing", {}, "", &error));
  EXPECT_NE(error.find("missing"), std::string::npos);
  EXPECT_FALSE(StartDetachedProgram(script, {}, dir.Path().string() + "/no-such-folder", &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
  std::ofstream(dir.Path().string() + "/plain") << "not a program";
  EXPECT_FALSE(StartDetachedProgram(dir.Path().string() + "/plain", {}, "", &error));
}

TEST(ProgramLaunch, FindsProgramsInTheSettingsFolderButNeverByPath) {
  ScratchDirectory dir;
  WriteScript(dir.Path().string() + "/helper-tool");
  const char* old = std::getenv("PLATFORM_PROGRAMS_DIR");
  const std::string saved = old ? old : "";
  ::setenv("PLATFORM_PROGRAMS_DIR", dir.Path().string().c_str(), 1);
  EXPECT_EQ(PlatformProgramsFolder(), dir.Path().string());
  EXPECT_EQ(FindPlatformProgram("helper-tool"), dir.Path().string() + "/helper-tool");
  EXPECT_EQ(FindPlatformProgram("no-such-tool"), "");
  // A name with a folder in it is not a platform program.
  EXPECT_EQ(FindPlatformProgram("../" + dir.Path().string() + "/helper-tool"), "");
  if (old)
    ::setenv("PLATFORM_PROGRAMS_DIR", saved.c_str(), 1);
  else
    ::unsetenv("PLATFORM_PROGRAMS_DIR");
  EXPECT_FALSE(ProgramFolder().empty());
}

// The programs are looked for relative to the calling program before any
// setting: next to it (the installed layout), then the build layout beside
// it; the folders compiled in come last.
TEST(ProgramLaunch, LooksNextToItselfThenInTheBuildLayoutThenTheSetting) {
  ScratchDirectory dir;
  const char* old = std::getenv("PLATFORM_PROGRAMS_DIR");
  const std::string saved = old ? old : "";
  ::setenv("PLATFORM_PROGRAMS_DIR", dir.Path().string().c_str(), 1);
  const std::vector<std::string> folders = PlatformProgramFolders();
  if (old)
    ::setenv("PLATFORM_PROGRAMS_DIR", saved.c_str(), 1);
  else
    ::unsetenv("PLATFORM_PROGRAMS_DIR");
  // The setting stands in for the folders compiled in.
  EXPECT_EQ(folders, (std::vector<std::string>{ProgramFolder(), ProgramFolder() + "/../platform/programs/bin",
                                               dir.Path().string()}));

  ::unsetenv("PLATFORM_PROGRAMS_DIR");
  const std::vector<std::string> compiledIn = PlatformProgramFolders();
  if (old) ::setenv("PLATFORM_PROGRAMS_DIR", saved.c_str(), 1);
  ASSERT_EQ(compiledIn.size(), 4u) << "the build's and the installation's folders come last";
  EXPECT_EQ(compiledIn[2], PlatformProgramsFolder());
  EXPECT_EQ(compiledIn[3].front(), '/');
}

}  // namespace
