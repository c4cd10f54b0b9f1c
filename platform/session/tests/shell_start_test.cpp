// The shell started for a broadcast initiate (session_shell.h), played by
// starting_shell: one slower to register than any fixed bound would allow
// is waited for and answers; one that exits, is killed, stops or runs
// without ever registering is given up, and the caller's stderr says which.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/session/tests/peer_processes_test.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/wait_until.h"

namespace {

struct ShellStartCase {
  const char* shell;      // STARTING_SHELL
  const char* startWait;  // PLATFORM_SHELL_START_WAIT_MS, nullptr: as it is
  int servers;            // answers to the initiate after the start
  const char* said;       // what the caller's stderr holds ("" nothing)
};

// A process that is gone or left as a zombie (nobody may reap it here).
bool Gone(pid_t pid) {
  const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const auto close = stat.rfind(')');
  return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
}

class ShellStartTest : public PeerProcessesTest {
 protected:
  void SetUp() override {
    PeerProcessesTest::SetUp();
    char templ[] = "/tmp/shell-start-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    files_ = templ;
  }
  void TearDown() override {
    PeerProcessesTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(files_, ignored);
  }
  // Ends the stand-in shell of the last start, whatever state it is in.
  void EndShell() {
    const std::string pidText = ReadAll(files_ + "/shell.pid");
    if (pidText.empty()) return;
    const pid_t pid = std::stoi(pidText);
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    EXPECT_TRUE(WaitUntil([&] { return Gone(pid); })) << "the stand-in shell " << pid << " did not end";
    unlink((files_ + "/shell.pid").c_str());
  }
  std::string files_;
};

TEST_F(ShellStartTest, AStartedShellIsWaitedForWhileItStartsAndGivenUpWhenItCannot) {
  const ShellStartCase cases[] = {
      // Six seconds: longer than the fixed five the wait once had.
      {"register-after 6000", nullptr, 1, ""},
      {"exit 3", nullptr, 0, "exited with status 3 before it joined the session"},
      {"signal 9", nullptr, 0, "was ended by signal 9 (Killed) before it joined the session"},
      {"stop", nullptr, 0, "is stopped and has not joined the session"},
      {"never", "1000", 0, "runs but has not registered in the session after "},
  };
  const ScopedEnv shell("PLATFORM_SHELL", STARTING_SHELL_PATH);
  const ScopedEnv answerWait("PLATFORM_SESSION_ANSWER_WAIT_MS", "300");
  const ScopedEnv pidFile("STARTING_SHELL_PID_FILE", (files_ + "/shell.pid").c_str());
  int run = 0;
  for (const ShellStartCase& c : cases) {
    SCOPED_TRACE(c.shell);
    const ScopedEnv behaviour("STARTING_SHELL", c.shell);
    const ScopedEnv startWait("PLATFORM_SHELL_START_WAIT_MS", c.startWait);
    PeerProcess client(dir_, "client");
    ASSERT_TRUE(client.ready());
    const std::string errors = files_ + "/stderr-" + std::to_string(run++);
    ASSERT_EQ(client.Call("stderr " + errors), "ok");
    client.Call("window");
    client.Write("ensure-shell");
    // A safety net against a hang, far beyond any of the waits.
    EXPECT_EQ(client.ReadLine(60000), "done");
    const std::string answer = client.Call("initiate progman progman");
    EXPECT_EQ(answer.substr(0, answer.find(' ', 8)), "servers " + std::to_string(c.servers)) << answer;
    const std::string said = ReadAll(errors);
    if (*c.said)
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    else
      EXPECT_EQ(said, "");
    EndShell();
    client.Exit();
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{}) << "left behind in " << dir_;
  }
}

}  // namespace
