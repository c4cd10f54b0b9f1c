// Private session folders for one test, joined or not, left and checked
// empty in TearDown.
#pragma once

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <utility>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "platform/session/session.h"

inline std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

// A private session folder, not joined yet; left and checked empty in
// TearDown.
class SessionFolderFixture : public ::testing::Test {
 protected:
  // `parent`: where the folder is made (a test may need a file system of
  // its own kind).
  explicit SessionFolderFixture(std::string parent = "/tmp") : parent_(std::move(parent)) {}
  void SetUp() override {
    std::string templ = parent_ + "/session-test-XXXXXX";
    ASSERT_NE(mkdtemp(templ.data()), nullptr) << templ;
    dir_ = templ;
    setenv("PLATFORM_SESSION_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    LeaveSession();
    EXPECT_TRUE(FilesIn(dir_).empty()) << "left behind in " << dir_;
    for (const std::string& name : FilesIn(dir_)) unlink((dir_ + "/" + name).c_str());
    rmdir(dir_.c_str());
    unsetenv("PLATFORM_SESSION_DIR");
  }
  std::string parent_;
  std::string dir_;
};

// The same folder, joined in SetUp.
class SessionFixture : public SessionFolderFixture {
 protected:
  void SetUp() override {
    SessionFolderFixture::SetUp();
    ASSERT_TRUE(JoinSession("session_tests")) << SessionError();
  }
};
