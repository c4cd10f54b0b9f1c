// Starting the platform's programs: the search order, a detached start
// that runs in the folder asked for and reports what could not start, and
// a watched start that tells how the program ended or that it is stopped.
#include "platform/kernel/program_launch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/testing/scratch_folder.h"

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
  ScratchFolder dir;
  const std::string script = dir.Path().string() + "/tool";
  WriteScript(script);
  const std::string work = dir.Path().string() + "/work";
  ::mkdir(work.c_str(), 0700);
  std::string error;
  ASSERT_TRUE(StartDetachedProgram(script, {dir.Path().string() + "/out", "an argument"}, work, &error)) << error;
  EXPECT_EQ(ReadWhenThere(dir.Path().string() + "/out"), work + "\nan argument\n");
}

TEST(ProgramLaunch, ReportsWhatCannotStart) {
  ScratchFolder dir;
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
  ScratchFolder dir;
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

// The programs are looked for next to the calling program, then in the
// setting or, without one, through the link the build left beside it (this
// test is a build's program) and in the installation's folder; nothing
// else of the build's folders is searched.
TEST(ProgramLaunch, LooksNextToItselfThenThroughTheBuildsLinkThenTheSetting) {
  ScratchFolder dir;
  const char* old = std::getenv("PLATFORM_PROGRAMS_DIR");
  const std::string saved = old ? old : "";
  ::setenv("PLATFORM_PROGRAMS_DIR", dir.Path().string().c_str(), 1);
  const std::vector<std::string> folders = PlatformProgramFolders();
  ::unsetenv("PLATFORM_PROGRAMS_DIR");
  const std::vector<std::string> withoutSetting = PlatformProgramFolders();
  if (old) ::setenv("PLATFORM_PROGRAMS_DIR", saved.c_str(), 1);

  const std::string link = ProgramFolder() + "/" + kBuildProgramsLink;
  // The setting stands in for the build's and the installation's folders.
  EXPECT_EQ(folders, (std::vector<std::string>{ProgramFolder(), dir.Path().string()}));
  ASSERT_EQ(withoutSetting.size(), 3u);
  EXPECT_EQ(withoutSetting[1], link);
  EXPECT_EQ(withoutSetting[2], PlatformProgramsFolder()) << "the installation's folder comes last";
  EXPECT_TRUE(withoutSetting[2].ends_with("/quillet")) << withoutSetting[2];

  // The build's link is relative and leads to the programs it built.
  char target[4096];
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
  ASSERT_GT(n, 0) << link << " is not a link";
  EXPECT_NE(target[0], '/') << std::string(target, n);
  const std::string shell = FindPlatformProgram("progman");
  EXPECT_EQ(shell, link + "/progman") << "the build's shell, through the link";
}

// A watched start says how the program ended (its exit code or signal),
// and whether it is stopped; once the watch goes, the program runs on.
TEST(ProgramLaunch, AWatchedProgramTellsHowItEndedOrThatItIsStopped) {
  ScratchFolder dir;
  struct Case {
    const char* script;
    bool exited;
    int code;  // exit code or signal
  };
  const Case cases[] = {{"exit 3", true, 3}, {"kill -KILL $$", false, SIGKILL}, {"kill -TERM $$", false, SIGTERM}};
  for (const Case& c : cases) {
    const std::string path = dir.Path().string() + "/tool";
    std::ofstream(path) << "#!/bin/sh\n" << c.script << "\n";
    ::chmod(path.c_str(), 0755);
    WatchedProgram program;
    std::string error;
    ASSERT_TRUE(StartWatchedProgram(path, {}, "", &program, &error)) << error;
    EXPECT_GT(program.Pid(), 0);
    int status = -1;
    for (int i = 0; i < 500 && !program.Ended(&status); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(program.Ended(&status)) << c.script;
    EXPECT_EQ(WIFEXITED(status), c.exited) << c.script << ": status " << status;
    EXPECT_EQ(c.exited ? WEXITSTATUS(status) : WTERMSIG(status), c.code) << c.script;
  }

  const std::string stops = dir.Path().string() + "/stops";
  std::ofstream(stops) << "#!/bin/sh\nkill -STOP $$\necho continued > \"$1.tmp\" && mv \"$1.tmp\" \"$1\"\n";
  ::chmod(stops.c_str(), 0755);
  const std::string out = dir.Path().string() + "/out";
  pid_t pid = -1;
  {
    WatchedProgram program;
    ASSERT_TRUE(StartWatchedProgram(stops, {out}, "", &program));
    pid = program.Pid();
    for (int i = 0; i < 500 && !program.Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(program.Stopped());
    EXPECT_FALSE(program.Ended());
  }
  // No longer watched: continued, it goes on to its end.
  ::kill(pid, SIGCONT);
  EXPECT_EQ(ReadWhenThere(out), "continued\n");

  // The watcher (the program's parent meanwhile) holds none of our files:
  // a lock or socket of ours must go when we go.
  {
    const std::string held = dir.Path().string() + "/held";
    const int fd = ::open(held.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    WatchedProgram program;
    ASSERT_TRUE(StartWatchedProgram(stops, {out + "2"}, "", &program));
    for (int i = 0; i < 500 && !program.Stopped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::string status = ReadWhenThere("/proc/" + std::to_string(program.Pid()) + "/status");
    const auto ppid = status.find("PPid:");
    ASSERT_NE(ppid, std::string::npos);
    const std::string watcherFds = "/proc/" + std::to_string(std::stoi(status.substr(ppid + 5))) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(watcherFds)) {
      std::error_code ignored;
      EXPECT_NE(std::filesystem::read_symlink(entry.path(), ignored).string(), held) << entry.path();
    }
    ::kill(program.Pid(), SIGKILL);
    ::close(fd);
  }

  std::string error;
  WatchedProgram missing;
  EXPECT_FALSE(StartWatchedProgram(dir.Path().string() + "/missing", {}, "", &missing, &error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  EXPECT_FALSE(StartWatchedProgram(stops, {}, dir.Path().string() + "/no-such-folder", &missing, &error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

}  // namespace
