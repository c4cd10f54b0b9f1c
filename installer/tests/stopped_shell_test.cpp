// The group command to a Program Manager in another process (session_peer
// serving "progman"): while that process reads what the installer posts,
// the answer is waited for however long it takes; one stopped after it
// answered the initiate leaves the command unread, and past the session's
// answer wait the installer gives the box it gives when nobody answers the
// initiate, instead of showing "100% Done" until Cancel.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "installer/install_texts.h"
#include "installer/tests/installer_fixture.h"
#include "platform/session/tests/peer_process.h"
#include "platform/user/entry/session_windows.h"

namespace {

constexpr char kAnswerWaitMs[] = "300";

class InstallerWithShellProcessTest : public InstallerTest {
 protected:
  void SetUp() override {
    setenv("PLATFORM_SESSION_ANSWER_WAIT_MS", kAnswerWaitMs, 1);
    InstallerTest::SetUp();
    ASSERT_TRUE(ConnectSessionToWindowManager("installer_tests"));
    shell_ = std::make_unique<PeerProcess>(std::getenv("PLATFORM_SESSION_DIR"), "progman");
    ASSERT_TRUE(shell_->ready());
    shell_->Call("window");
    ASSERT_EQ(shell_->Call("serve progman"), "ok");
    ASSERT_EQ(shell_->Call("become-shell"), "ok");  // the installer starts no other
  }
  void TearDown() override {
    if (shell_) {
      kill(shell_->pid(), SIGCONT);
      shell_->Exit();
    }
    InstallerTest::TearDown();
    unsetenv("PLATFORM_SESSION_ANSWER_WAIT_MS");
  }
  // Pumps for about ten answer waits, or until the installer quits.
  void PumpAWhile() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(10 * std::atoi(kAnswerWaitMs));
    while (!quit && std::chrono::steady_clock::now() < until) {
      Pump();
      usleep(10 * 1000);
    }
  }
  std::unique_ptr<PeerProcess> shell_;
};

TEST_F(InstallerWithShellProcessTest, AShellStoppedAfterTheInitiateGivesTheNoLinkBox) {
  StartInstaller();
  ASSERT_NE(window->Conversation.ServerWindow, 0);
  kill(shell_->pid(), SIGSTOP);
  PressInstall();
  PumpAWhile();
  EXPECT_TRUE(quit);
  ASSERT_EQ(ShownBoxes().size(), 1u);
  EXPECT_EQ(ShownBoxes()[0].text, install_texts::kNoProgramManager);
  EXPECT_EQ(window->Conversation.CommandBlock, 0) << "the command's block is freed";
}

// A shell that has read the command (and is slow to answer it) is waited for.
TEST_F(InstallerWithShellProcessTest, AShellThatReadTheCommandIsWaitedFor) {
  StartInstaller();
  ASSERT_NE(window->Conversation.ServerWindow, 0);
  PressInstall();
  PumpAWhile();
  EXPECT_FALSE(quit);
  EXPECT_TRUE(ShownBoxes().empty());
  EXPECT_EQ(window->Conversation.PendingRequest, WM_DDE_EXECUTE);
}

}  // namespace
