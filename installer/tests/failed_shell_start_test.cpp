// The installer when the shell that its initiate has the platform start
// (starting_shell, a stand-in) never comes up: it exits, is killed, stops,
// or runs without registering. The start is given up (the platform says
// why on stderr), nobody answers the initiate, and Install gives the box
// it gives when no Program Manager answers.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "installer/install_texts.h"
#include "installer/tests/installer_fixture.h"
#include "platform/testing/scoped_env.h"
#include "platform/testing/wait_until.h"
#include "platform/user/entry/session_windows.h"

namespace {

struct FailedStart {
  const char* name;
  const char* shell;      // STARTING_SHELL
  const char* startWait;  // PLATFORM_SHELL_START_WAIT_MS, nullptr: as it is
};

void PrintTo(const FailedStart& start, std::ostream* out) { *out << start.shell; }

const FailedStart kFailedStarts[] = {
    {"Exits", "exit 3", nullptr},
    {"IsKilled", "signal 9", nullptr},
    {"Stops", "stop", nullptr},
    {"NeverRegisters", "never", "1000"},
};

class InstallerWithFailedShellStartTest : public InstallerTest, public ::testing::WithParamInterface<FailedStart> {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/installer-shell-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    files_ = templ;
    pidFile_ = std::make_unique<ScopedEnv>("STARTING_SHELL_PID_FILE", (files_ + "/shell.pid").c_str());
    behaviour_ = std::make_unique<ScopedEnv>("STARTING_SHELL", GetParam().shell);
    startWait_ = std::make_unique<ScopedEnv>("PLATFORM_SHELL_START_WAIT_MS", GetParam().startWait);
    InstallerTest::SetUp();
    ASSERT_TRUE(ConnectSessionToWindowManager("installer_tests"));
  }
  void TearDown() override {
    // The stand-in goes first, whatever state it is in.
    const std::string pidText = ReadAll(files_ + "/shell.pid");
    if (!pidText.empty()) {
      const pid_t pid = std::stoi(pidText);
      kill(pid, SIGCONT);
      kill(pid, SIGTERM);
      EXPECT_TRUE(WaitUntil([&] {
        const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
        const auto close = stat.rfind(')');
        return close == std::string::npos || (close + 2 < stat.size() && stat[close + 2] == 'Z');
      }));
    }
    InstallerTest::TearDown();
    std::error_code ignored;
    std::filesystem::remove_all(files_, ignored);
  }

  const ScopedEnv shell_{"PLATFORM_SHELL", STARTING_SHELL_PATH};
  const ScopedEnv answerWait_{"PLATFORM_SESSION_ANSWER_WAIT_MS", "300"};
  std::unique_ptr<ScopedEnv> pidFile_, behaviour_, startWait_;
  std::string files_;
};

TEST_P(InstallerWithFailedShellStartTest, InstallGivesTheNoLinkBox) {
  StartInstaller();
  EXPECT_EQ(window->Conversation.ServerWindow, 0);
  PressInstall();
  // A safety net against a hang, not a bound on the time taken.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!quit && std::chrono::steady_clock::now() < until) {
    Pump();
    usleep(10 * 1000);
  }
  EXPECT_TRUE(quit);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, install_texts::kNoProgramManager);
}

INSTANTIATE_TEST_SUITE_P(ShellStarts, InstallerWithFailedShellStartTest, ::testing::ValuesIn(kFailedStarts),
                         [](const ::testing::TestParamInfo<FailedStart>& info) { return info.param.name; });

}  // namespace
