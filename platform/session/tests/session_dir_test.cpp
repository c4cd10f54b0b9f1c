#include "platform/session/session_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/session/messaging.h"
#include "platform/session/session.h"
#include "platform/session/session_core.h"
#include "platform/session/shared_table.h"

namespace {

class SessionDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/session-dir-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    base_ = templ;
  }
  void TearDown() override {
    LeaveSession();
    unsetenv("PLATFORM_SESSION_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(base_, ignored);
  }
  std::string base_;
};

TEST_F(SessionDirTest, AMissingFolderIsCreatedPrivate) {
  const std::string dir = base_ + "/new";
  setenv("PLATFORM_SESSION_DIR", dir.c_str(), 1);
  std::string error;
  EXPECT_EQ(session::OpenSessionDirectory(&error), dir) << error;
  struct stat info {};
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A folder whose sockets' paths would not fit a socket address is refused
// with the reason, before anything is made; one of the longest length that
// fits is used.
TEST_F(SessionDirTest, AFolderTooLongForItsSocketsIsRefusedClearly) {
  const std::size_t longest = 86;  // 107 characters of a socket path, less "/peer-", ten digits, ".sock"
  ASSERT_LT(base_.size() + 2, longest);
  const std::string fits = base_ + "/" + std::string(longest - base_.size() - 1, 'f');
  const std::string tooLong = base_ + "/" + std::string(longest - base_.size(), 'l');

  setenv("PLATFORM_SESSION_DIR", tooLong.c_str(), 1);
  std::string error;
  EXPECT_EQ(session::OpenSessionDirectory(&error), "");
  EXPECT_NE(error.find("too long for the session's sockets (at most 86 characters)"), std::string::npos) << error;
  struct stat info {};
  EXPECT_NE(stat(tooLong.c_str(), &info), 0) << "nothing is made";
  EXPECT_FALSE(JoinSession("dir_test"));
  EXPECT_NE(SessionError().find("too long"), std::string::npos) << SessionError();

  setenv("PLATFORM_SESSION_DIR", fits.c_str(), 1);
  ASSERT_TRUE(JoinSession("dir_test")) << SessionError();
  // Its messages work: the socket of this process is there.
  EXPECT_TRUE(session::StartMessaging(session::LocalWindows{}));
  EXPECT_EQ(stat((fits + "/peer-" + std::to_string(getpid()) + ".sock").c_str(), &info), 0);
  session::StopMessaging();
}

TEST_F(SessionDirTest, UnsafeFoldersAreRefused) {
  struct Case {
    const char* what;
    void (*make)(const std::string& path, const std::string& base);
  };
  const Case cases[] = {
      {"open to others", [](const std::string& p, const std::string&) { mkdir(p.c_str(), 0777); chmod(p.c_str(), 0777); }},
      {"open to the group", [](const std::string& p, const std::string&) { mkdir(p.c_str(), 0750); }},
      {"a symbolic link", [](const std::string& p, const std::string& b) {
         mkdir((b + "/target").c_str(), 0700);
         EXPECT_EQ(symlink((b + "/target").c_str(), p.c_str()), 0);
       }},
      {"a file", [](const std::string& p, const std::string&) { close(creat(p.c_str(), 0600)); }},
      {"another user's", [](const std::string& p, const std::string&) {
         mkdir(p.c_str(), 0700);
         if (chown(p.c_str(), 65534, 65534) != 0) {}
       }},
  };
  int i = 0;
  for (const Case& c : cases) {
    if (std::string(c.what) == "another user's" && geteuid() != 0) continue;  // needs root to chown
    const std::string path = base_ + "/case" + std::to_string(i++);
    c.make(path, base_);
    setenv("PLATFORM_SESSION_DIR", path.c_str(), 1);
    std::string error;
    EXPECT_EQ(session::OpenSessionDirectory(&error), "") << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_FALSE(JoinSession("refused")) << c.what;
    EXPECT_FALSE(SessionError().empty()) << c.what;
    // Without a session, private memory still works; nothing is written there.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    EXPECT_NE(h, 0) << c.what;
    EXPECT_EQ(GlobalFree(h), 0) << c.what;
  }
}

// The usual folder taken by another user (made first, in a shared /tmp):
// the program says so and meets the others of its user in a folder of its
// own instead of running alone without a word.
TEST_F(SessionDirTest, AUsualFolderOfAnotherUserIsReportedAndReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  const std::string runtime = base_ + "/run";
  const std::string home = base_ + "/home";
  mkdir(runtime.c_str(), 0700);
  mkdir(home.c_str(), 0700);
  const std::string taken = runtime + "/platform-session";
  ASSERT_EQ(mkdir(taken.c_str(), 0700), 0);
  ASSERT_EQ(chown(taken.c_str(), 65534, 65534), 0);
  unsetenv("PLATFORM_SESSION_DIR");
  const std::string oldRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  setenv("HOME", home.c_str(), 1);
  std::string error;
  testing::internal::CaptureStderr();
  const std::string dir = session::OpenSessionDirectory(&error);
  const std::string said = testing::internal::GetCapturedStderr();
  if (oldRuntime.empty()) unsetenv("XDG_RUNTIME_DIR"); else setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
  EXPECT_EQ(dir, home + "/.platform-session") << error;
  EXPECT_NE(said.find("owned by another user"), std::string::npos) << said;
  EXPECT_NE(said.find(home + "/.platform-session"), std::string::npos) << said;
  std::string why;
  EXPECT_TRUE(session::IsPrivateDirectory(dir, &why)) << why;
}

// A table left behind by programs of another version (no process alive)
// is replaced; one still in use by a live process is left alone.
TEST_F(SessionDirTest, ALeftoverTableOfAnotherSizeIsReplaced) {
  const std::string dir = base_ + "/s";
  mkdir(dir.c_str(), 0700);
  setenv("PLATFORM_SESSION_DIR", dir.c_str(), 1);
  {
    int fd = open((dir + "/table").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(write(fd, "an old table", 12), 12);
    close(fd);
  }
  // A live process of the other version: its peer lock is held.
  int live = open((dir + "/peer-99999.lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(JoinSession("alone")) << "the table is in use";
  testing::internal::GetCapturedStderr();
  close(live);
  unlink((dir + "/peer-99999.lock").c_str());

  testing::internal::CaptureStderr();
  EXPECT_TRUE(JoinSession("again")) << SessionError();
  testing::internal::GetCapturedStderr();
  const ATOM atom = GlobalAddAtom("Works");
  EXPECT_NE(atom, 0);
  EXPECT_EQ(GlobalFindAtom("works"), atom);
  GlobalDeleteAtom(atom);
}

// Another program cuts the table file short under this process: the next
// session call puts its size back instead of ending the process (SIGBUS).
TEST_F(SessionDirTest, ATableCutShortByAnotherProgramDoesNotKillThisOne) {
  const std::string dir = base_ + "/s";
  setenv("PLATFORM_SESSION_DIR", dir.c_str(), 1);
  ASSERT_TRUE(JoinSession("victim")) << SessionError();
  for (off_t length : {off_t(0), off_t(4096), off_t(sizeof(session::SharedTable) / 2)}) {
    EXPECT_EXIT(
        {
          // _exit: leaving the session is the parent's business.
          if (truncate((dir + "/table").c_str(), length) != 0) _exit(2);
          // Read without the lock first (nothing has put the size back yet):
          // a window number past the cut names nobody.
          if (session::WindowOwner(0xFFF0) != 0) _exit(3);
          const ATOM atom = GlobalAddAtom("After");
          HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
          const bool ok = atom != 0 && GlobalFindAtom("after") == atom && block != 0 &&
                          GlobalLock(block) != nullptr;
          _exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << "cut to " << length;
  }
}

}  // namespace
