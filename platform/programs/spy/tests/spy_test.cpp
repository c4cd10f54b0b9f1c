// spy against session_peer processes in a private session.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/peer_processes_test.h"
#include "platform/session/tests/session_fixture.h"

namespace {

// Peers in a private session folder (dir_), started with Start(module).
class SpyTest : public PeerProcessesTest {
 protected:
  SpyRun Spy(std::vector<std::string> args) { return RunSpy(SPY_PATH, dir_, std::move(args)); }
  // spy with its code page set (PLATFORM_CODEPAGE), whatever the locale.
  SpyRun SpyIn(const char* codePage, std::vector<std::string> args) {
    return RunForOutput(SPY_PATH, args, {{"PLATFORM_SESSION_DIR", dir_}, {"PLATFORM_CODEPAGE", codePage}});
  }
  static std::string Hex(const std::string& decimal) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", std::stoi(decimal));
    return text;
  }
};

TEST_F(SpyTest, ListShowsEveryWindowOfEveryProcessWithListBoxRows) {
  PeerProcess& shell = Start("progman");
  PeerProcess& other = Start("install");
  std::string hs = shell.Call("window");
  // The bar separates the two rows. The second holds a real tab, which must come out as a
  // backslash and a t, or it would split the field.
  std::string box = shell.Call("listbox Accessories|Games\twith tab");
  std::string ho = other.Call("window");
  SpyRun run = Spy({"list"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string ps = std::to_string(shell.pid()), po = std::to_string(other.pid());
  const std::string main = "\tPeerWindow\t0\tpeer\\twindow\t10,20,110,70\t0x10CF0000\tvisible\n";
  // The whole output is compared, so the order counts too: processes as they were started, a
  // parent before its child, and rows straight after their list box.
  const std::string expected =
      "window\t" + ps + "\tprogman\t" + Hex(hs) + "\t0x0000" + main +
      "window\t" + ps + "\tprogman\t" + Hex(box) + "\t" + Hex(hs) +
      "\tListBox\t101\t\t12,40,108,68\t0x50000000\thidden\n"
      "row\t" + Hex(box) + "\t0\tAccessories\n"
      "row\t" + Hex(box) + "\t1\tGames\\twith tab\n"
      "window\t" + po + "\tinstall\t" + Hex(ho) + "\t0x0000" + main;
  EXPECT_EQ(run.out, expected);
}

TEST_F(SpyTest, PostAndSendReachAWindowOfAnotherProcess) {
  PeerProcess& a = Start("a");
  PeerProcess& b = Start("b");
  std::string ha = a.Call("window");
  std::string hb = b.Call("window");
  EXPECT_EQ(Spy({"post", hb, "0x0500", "1", "2"}).exitCode, 0);
  // The log shows numbers in decimal, so 0x0500 appears as 1280. Spy's exit code does not show
  // that the window has handled the posted message, hence the wait.
  b.Write("wait-log P:" + hb + ":1280:1:2;");
  EXPECT_EQ(b.ReadLine(), "found");
  SpyRun sent = Spy({"send", Hex(hb), "0x0404", "0", "41"});
  EXPECT_EQ(sent.exitCode, 0);
  EXPECT_EQ(sent.out, "42\n");
  // 0xFFFF broadcasts, so both peers must log the message, 0x1000 being 4096.
  EXPECT_EQ(Spy({"post", "0xFFFF", "0x1000", "0", "0"}).exitCode, 0);
  a.Write("wait-log P:" + ha + ":4096:0:0;");
  EXPECT_EQ(a.ReadLine(), "found");
  b.Write("wait-log P:" + hb + ":4096:0:0;");
  EXPECT_EQ(b.ReadLine(), "found");
  // The command line is well formed but no window answers to this handle, so the exit code is 1
  // and not 2.
  EXPECT_EQ(Spy({"send", "0x1234", "0x0404", "0", "41"}).exitCode, 1);
  EXPECT_EQ(Spy({"post", "0x1234", "0x0404", "0", "41"}).exitCode, 1);
}

TEST_F(SpyTest, KeysTextAndClicksArePlayedIntoTheTargetProcess) {
  PeerProcess& b = Start("b");
  std::string hb = b.Call("window");
  b.Call("log");
  EXPECT_EQ(Spy({"keys", hb, "ALT+F4", "ENTER"}).exitCode, 0);
  EXPECT_EQ(SpyIn("1252", {"type", hb, "Z\xC3\xA9"}).exitCode, 0);
  EXPECT_EQ(Spy({"click", hb, "5", "6", "right"}).exitCode, 0);
  const std::string i = "input:" + hb + ":";
  EXPECT_EQ(b.Call("log"), "log:" + i + "1:18:0:0;" + i + "1:115:0:0;" + i + "2:115:0:0;" + i +
                               "2:18:0:0;" + i + "1:13:0:0;" + i + "2:13:0:0;" + i + "3:90:0:0;" + i +
                               "3:233:0:0;" + i + "4:1:5:6;" + i + "5:1:5:6;");
  EXPECT_EQ(Spy({"keys", "0x1234", "ENTER"}).exitCode, 1);
}

// Under UTF-8 the text goes as the display types it: a character of
// several bytes as that many characters, first byte first.
TEST_F(SpyTest, TextIsTypedInSpysCodePage) {
  PeerProcess& b = Start("b");
  std::string hb = b.Call("window");
  b.Call("log");
  EXPECT_EQ(SpyIn("utf-8", {"type", hb, "Z\xC3\xA9\xE6\x9D\xB1"}).exitCode, 0);
  EXPECT_EQ(SpyIn("1252", {"type", hb, "\xE6\x9D\xB1\xC3\xA9"}).exitCode, 0);
  const std::string i = "input:" + hb + ":3:";
  EXPECT_EQ(b.Call("log"), "log:" + i + "90:0:0;" + i + "195:0:0;" + i + "169:0:0;" + i + "230:0:0;" + i +
                               "157:0:0;" + i + "177:0:0;" + i + "63:0:0;" + i + "233:0:0;");
}

TEST_F(SpyTest, AProcessThatDoesNotAnswerIsLeftOutOfTheList) {
  PeerProcess& a = Start("a");
  PeerProcess& b = Start("b");
  std::string ha = a.Call("window");
  std::string hb = b.Call("window");
  // Written without waiting for a reply, as a stays blocked in this send until b is killed.
  a.Write("send " + hb + " 1027 0 0");  // b's window procedure never returns
  // Makes sure b is stuck before spy runs; otherwise b might still answer the list.
  ASSERT_EQ(b.ReadLine(), "in-handler");
  SpyRun run = Spy({"list"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("\ta\t" + Hex(ha)), std::string::npos) << "a answers while it waits";
  EXPECT_EQ(run.out.find("\tb\t"), std::string::npos) << run.out;
  // The key-down is what fails here, and spy forgives only a failed release whose window is gone.
  EXPECT_EQ(Spy({"keys", hb, "ENTER"}).exitCode, 1);
  b.Kill();
  // Killing b ends the send that a was waiting in, and a reports it as failed.
  EXPECT_EQ(a.ReadLine(), "fail");
  // Drops b, the last peer started, which is already dead; b must not be used after this.
  peers_.pop_back();
}

TEST_F(SpyTest, BadCommandLinesAreRefused) {
  // All of these fail while being parsed, so the handle 0x20 need not belong to a window. 0x10000
  // is one past the largest handle.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"bogus"},
      {"list", "extra"},
      {"post", "1"},
      {"send", "x", "1", "2", "3"},
      {"post", "0x10000", "1", "2", "3"},
      {"keys", "0x20", "NOSUCHKEY"},
      {"click", "0x20", "1"},
      {"click", "0x20", "1", "2", "middle"},
      {"type", "0x20"},
  };
  // A folder below a plain file: no session can be joined there. A bad
  // command line is refused the same way whether a session answers or not.
  const std::string blocker = dir_ + "/plain-file";
  std::fclose(std::fopen(blocker.c_str(), "w"));
  const std::string noSession = blocker + "/session";
  // Proves that this folder really cannot be joined; without it, the 2s expected below would not
  // show that parsing comes first.
  ASSERT_EQ(RunSpy(SPY_PATH, noSession, {"list"}).exitCode, 1) << "a good command line with no session";
  for (const auto& args : cases) {
    for (const std::string& folder : {dir_, noSession}) {
      SpyRun run = RunSpy(SPY_PATH, folder, args);
      EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]) << " in " << folder;
      // The usage text goes to stderr, so stdout must stay empty.
      EXPECT_EQ(run.out, "");
    }
  }
  std::remove(blocker.c_str());
}

// A report larger than one packet (60 KB) comes in pieces: no window of
// the process is left out.
TEST_F(SpyTest, ListShowsAProcessWhoseReportExceedsOnePacket) {
  PeerProcess& big = Start("big");
  PeerProcess& small = Start("small");
  big.Call("window");
  // With the window made just before, this makes the 300 counted below. At 300 characters a title,
  // the titles alone come to 90,000 bytes, more than one packet holds.
  ASSERT_EQ(big.Call("windows 299"), "ok");
  ASSERT_EQ(big.Call("title-length 300"), "ok");
  const std::string hs = small.Call("window");
  SpyRun run = Spy({"list"});
  EXPECT_EQ(run.exitCode, 0);
  const std::string prefix = "window\t" + std::to_string(big.pid()) + "\tbig\t";
  std::size_t lines = 0;
  // The prefix holds the process id and module between tabs, and tabs inside texts are escaped, so
  // each match is one window line of this process.
  for (std::size_t at = run.out.find(prefix); at != std::string::npos; at = run.out.find(prefix, at + 1)) ++lines;
  EXPECT_EQ(lines, 300u) << "windows of the big report listed";
  EXPECT_NE(run.out.find("\tsmall\t" + Hex(hs)), std::string::npos);
}

// ENTER on a dialog closes it at the key-down: the key-up finds no window,
// and the key still took effect.
TEST_F(SpyTest, AKeyThatClosesItsWindowSucceeds) {
  PeerProcess& b = Start("b");
  b.Call("window");
  const std::string dialog = b.Call("window");
  ASSERT_EQ(b.Call("close-on-enter " + dialog), "ok");
  // The key-down closes the dialog and the key-up is refused, but spy counts that release as
  // played because the window no longer exists.
  EXPECT_EQ(Spy({"keys", dialog, "ENTER"}).exitCode, 0);
  EXPECT_EQ(Spy({"keys", dialog, "ENTER"}).exitCode, 1) << "the window is gone";
  const std::string other = b.Call("window");
  ASSERT_EQ(b.Call("close-on-enter " + other), "ok");
  // ENTER succeeds as before; the press of "a" then finds no window, and a failed press is not
  // forgiven.
  EXPECT_EQ(Spy({"keys", other, "ENTER", "a"}).exitCode, 1) << "a key for a window that is gone";
}

// The session table cut short again and again by another program while
// spy lists: every run ends normally.
TEST_F(SpyTest, ListSurvivesTheTableCutShortMeanwhile) {
  PeerProcess& a = Start("a");
  a.Call("window");
  const int table = open((dir_ + "/table").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(table, 0);
  struct stat info {};
  ASSERT_EQ(fstat(table, &info), 0);
  std::atomic<bool> done{false};
  std::thread cutter([&] {
    while (!done) {
      if (ftruncate(table, 4096) != 0 || ftruncate(table, info.st_size) != 0) break;
    }
  });
  // A run may find the table cut short as it joins and refuse it (exit 1);
  // none may be ended by a signal.
  int killed = 0;
  for (int run = 0; run < 60; ++run) {
    if (Spy({"list"}).exitCode < 0) ++killed;
  }
  done = true;
  cutter.join();
  EXPECT_EQ(ftruncate(table, info.st_size), 0) << "the table's own size is not restored";
  close(table);
  EXPECT_EQ(killed, 0) << "runs of spy list ended by a signal";
  const std::string atom = a.Call("atom-add Still");
  EXPECT_NE(atom, "0");
  EXPECT_EQ(a.Call("atom-find Still"), atom) << "a runs on";
}

}  // namespace
