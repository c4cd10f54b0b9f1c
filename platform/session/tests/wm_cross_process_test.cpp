// Programs on the real window manager (headless) in one private session,
// driven by spy: unique handles, previous instance, broadcast, sent messages,
// input played into another process, and a DDE initiate answered by two
// servers before it returns.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/session_fixture.h"

namespace {

struct Started {
  HWND hwnd = 0;
  int previous = -1;
  std::string canary;  // a token the peer issued for a live buffer of its own
};

Started ParseReady(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  Started s;
  int hwnd = 0;
  in >> word >> hwnd >> word >> s.previous >> word >> s.canary;
  s.hwnd = static_cast<HWND>(hwnd);
  return s;
}

class WindowManagerAcrossProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/session-wm-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
    // These programs play the shell themselves: no progman is started.
    setenv("PLATFORM_SHELL", "none", 1);
  }
  void TearDown() override {
    unsetenv("PLATFORM_SHELL");
    for (auto& p : peers_) {
      if (p->pid() > 0) {
        Spy({"send", std::to_string(windows_[&p - &peers_[0]]), "0x0405", "0", "0"});
        EXPECT_EQ(p->WaitExit(), 0);
      }
    }
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{}) << "left behind in " << dir_;
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  Started Start(const std::string& module, const char* mode = "plain") {
    peers_.push_back(std::make_unique<PeerProcess>(dir_, module, WM_PEER_PATH, mode));
    EXPECT_TRUE(peers_.back()->ready()) << peers_.back()->readyLine();
    Started s = ParseReady(peers_.back()->readyLine());
    windows_.push_back(s.hwnd);
    return s;
  }
  std::string Spy(std::vector<std::string> args, int* exitCode = nullptr) {
    SpyRun run = RunSpy(SPY_PATH, dir_, std::move(args));
    if (exitCode) *exitCode = run.exitCode;
    return run.out;
  }
  std::string dir_;
  std::vector<std::unique_ptr<PeerProcess>> peers_;
  std::vector<HWND> windows_;
};

TEST_F(WindowManagerAcrossProcesses, HandlesAreUniqueAndASecondStartKnowsTheFirst) {
  Started first = Start("quillet");
  Started other = Start("install");
  Started second = Start("quillet");
  EXPECT_EQ(first.previous, 0);
  EXPECT_EQ(other.previous, 0);
  EXPECT_NE(second.previous, 0);
  EXPECT_NE(first.hwnd, second.hwnd);
  EXPECT_NE(first.hwnd, other.hwnd);
  EXPECT_NE(second.hwnd, other.hwnd);
  const std::string list = Spy({"list"});
  for (HWND h : {first.hwnd, other.hwnd, second.hwnd}) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "\t0x%04X\t0x0000\tWmPeer\t0\twm peer\t", h);
    EXPECT_NE(list.find(expected), std::string::npos) << list;
  }
}

TEST_F(WindowManagerAcrossProcesses, APostedBroadcastReachesTheOtherProcessesWindows) {
  Started a = Start("a");
  Started b = Start("b");
  int code = -1;
  Spy({"post", "0xFFFF", "0x1000", "0", "0"}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(peers_[0]->ReadLine(), "restore " + std::to_string(a.hwnd));
  EXPECT_EQ(peers_[1]->ReadLine(), "restore " + std::to_string(b.hwnd));
}

TEST_F(WindowManagerAcrossProcesses, SentMessagesAndPlayedInputReachTheWindowProcedure) {
  Started a = Start("a");
  const std::string h = std::to_string(a.hwnd);
  EXPECT_EQ(Spy({"send", h, "0x0404", "0", "41"}), "42\n");
  int code = -1;
  Spy({"keys", h, "ENTER"}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(peers_[0]->ReadLine(), "keydown 13");
  Spy({"type", h, "a"}, &code);
  EXPECT_EQ(code, 0);
  // Enter typed its carriage return first (TranslateMessage), then the text.
  EXPECT_EQ(peers_[0]->ReadLine(), "char 13");
  EXPECT_EQ(peers_[0]->ReadLine(), "char 97");
  Spy({"click", h, "5", "6"}, &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(peers_[0]->ReadLine(), "lbuttondown 5 6");
}

// A number another process puts in lParam is never taken as a pointer of
// this one, even when it equals a token this process issued for a live
// buffer: WM_GETTEXT fills a buffer of the receiver and copies the text
// back, other pointer messages are refused, and a program's own message
// finds no pointer behind the number.
TEST_F(WindowManagerAcrossProcesses, APointerTokenFromAnotherProcessReachesNothing) {
  Started a = Start("a");
  const std::string h = std::to_string(a.hwnd);
  ASSERT_FALSE(a.canary.empty()) << peers_[0]->readyLine();
  struct Attempt {
    const char* verb;
    const char* message;
    const char* wParam;
    int exitCode;
    const char* out;
  };
  const Attempt attempts[] = {
      {"send", "0x000D", "255", 0, "7\n"},  // WM_GETTEXT: the length of "wm peer"
      {"post", "0x000D", "255", 1, ""},
      {"send", "0x000C", "0", 1, ""},       // WM_SETTEXT with no text to copy
      {"send", "0x0001", "0", 1, ""},       // WM_CREATE
      {"post", "0x0113", "1", 1, ""},       // WM_TIMER: a timer procedure
      {"send", "0x0406", "0", 0, "0\n"},    // the program's own pointer message
      {"post", "0x0406", "0", 0, ""},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(testing::Message() << attempt.verb << " " << attempt.message);
    int code = -1;
    EXPECT_EQ(Spy({attempt.verb, h, attempt.message, attempt.wParam, a.canary}, &code), attempt.out);
    EXPECT_EQ(code, attempt.exitCode);
  }
  Spy({"send", h, "0x0407", "0", "0"});
  EXPECT_EQ(peers_[0]->ReadLine(), "canary canary");
}

TEST_F(WindowManagerAcrossProcesses, WindowTextIsCopiedBetweenProcesses) {
  Started a = Start("a");
  Started b = Start("b");
  EXPECT_EQ(Spy({"send", std::to_string(a.hwnd), "0x0408", std::to_string(b.hwnd), "0"}), "1\n");
  EXPECT_EQ(Spy({"send", std::to_string(a.hwnd), "0x0409", std::to_string(b.hwnd), "0"}), "8\n");
  EXPECT_EQ(peers_[0]->ReadLine(), "title retitled");
  const std::string list = Spy({"list"});
  EXPECT_NE(list.find("\tretitled\t"), std::string::npos) << list;
}

TEST_F(WindowManagerAcrossProcesses, AnInitiateIsAcknowledgedByTwoServersBeforeItReturns) {
  Start("progman", "server");
  Start("progman", "server");
  Start("bystander", "plain");
  Started client = Start("install", "client");
  EXPECT_NE(client.hwnd, 0);
  EXPECT_EQ(peers_.back()->ReadLine(), "servers 2 atoms left 0");
}

}  // namespace
