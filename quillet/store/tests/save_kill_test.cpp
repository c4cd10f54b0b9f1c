// Kills a saving process at each of its system calls in turn (strace's
// fault injection) and checks that the data survives every kill: todo.db
// holds the old or the new content whole, and todo.bk, which was there
// before, an earlier one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"

#ifndef SAVE_PROBE_PATH
#error "SAVE_PROBE_PATH must name the save_probe program"
#endif

namespace {

namespace fs = std::filesystem;

const std::string kOlder = "90/01/01 older\r\n";
const std::string kOld = "93/12/24 old\r\n93/12/25 more\r\n";
const std::string kNew = "93/12/24 new\r\n93/12/24 old\r\n93/12/25 more\r\n";

// Runs a shell command; true when it exited with 0.
bool RunShell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Why the test cannot run here, or an empty text.
std::string WhyStraceCannotRun() {
  if (!RunShell("command -v strace >/dev/null 2>&1")) return "strace is not installed";
  if (!RunShell("strace -qq -o /dev/null true >/dev/null 2>&1")) return "tracing is not permitted here";
  return {};
}

TEST(SaveKillTest, EveryKilledSaveLeavesACompleteCopy) {
  const std::string why = WhyStraceCannotRun();
  if (!why.empty()) GTEST_SKIP() << why;

  const char* syscalls[] = {"openat", "write", "fsync", "close", "link",
                            "unlink", "rename", "read"};
  for (const char* syscall : syscalls) {
    int kills = 0;
    for (int when = 1; when < 200; ++when) {
      SCOPED_TRACE(testing::Message() << syscall << " call " << when);
      ScratchFolder dir;
      WriteBytes("todo.db", kOld);
      WriteBytes("todo.bk", kOlder);
      // A save replaces nothing by unlinking; only the remains of a dead
      // save are unlinked, so those are there for the kills at unlink.
      if (std::string(syscall) == "unlink") WriteBytes("todo.tmp", "half a fi");
      const std::string command = "strace -f -qq -o /dev/null -e trace=" + std::string(syscall) +
                                  " -e inject=" + syscall + ":signal=KILL:when=" +
                                  std::to_string(when) + " " + Quoted(SAVE_PROBE_PATH) +
                                  " '93/12/24 new' >probe.out 2>&1";
      RunShell(command);
      const bool finished = ReadBytes("probe.out").find("saved") != std::string::npos;

      const std::string data = ReadBytes("todo.db");
      const std::string backup = ReadBytes("todo.bk");
      EXPECT_TRUE(data == kOld || data == kNew) << "todo.db: " << data;
      // The backup that was there is there at every moment: the new one is
      // renamed over it.
      EXPECT_TRUE(backup == kOld || backup == kOlder) << "todo.bk: " << backup;
      if (finished) {
        EXPECT_EQ(data, kNew);
        EXPECT_EQ(backup, kOld);
        EXPECT_FALSE(fs::exists("todo.tmp"));
        break;
      }
      ++kills;
    }
    // Each of these calls is made at least once while saving or exiting.
    EXPECT_GT(kills, 0) << syscall << " was never reached";
  }
}

}  // namespace
