#include "platform/session/session_dir.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/session/global_memory.h"
#include "platform/session/session.h"

namespace {

class SessionDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/session-dir-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    base_ = templ;
  }
  void TearDown() override {
    unsetenv("PLATFORM_SESSION_DIR");
    std::system(("rm -rf " + base_).c_str());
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
         symlink((b + "/target").c_str(), p.c_str());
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

}  // namespace
