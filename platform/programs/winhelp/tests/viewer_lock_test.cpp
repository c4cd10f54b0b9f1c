// One viewer per help file: the lock in the session folder, the handle it
// publishes, and a lock that ends with its holder.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/programs/winhelp/viewer_lock.h"

namespace {

// The folder name carries the process id, so test processes running at once do not share locks.
// Within one process the same path is used again, so TearDown empties the way for the next test.
class ViewerLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = ::testing::TempDir() + "/viewer_lock_" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  std::string folder;
};

TEST_F(ViewerLockTest, SecondLockOfTheSameFileFindsTheFirstWindow) {
  // All three locks live in one process, so this shows that a second object is refused even
  // without a second process.
  ViewerLock first, second, other;
  ASSERT_EQ(first.Acquire(folder, "/help/a.hlp"), ViewerLock::Outcome::Owner);
  ASSERT_EQ(second.Acquire(folder, "/help/a.hlp"), ViewerLock::Outcome::OtherViewer);
  EXPECT_EQ(second.PublishedWindow(), 0) << "no window published yet";
  first.Publish(0x1234);
  EXPECT_EQ(second.PublishedWindow(), 0x1234);
  EXPECT_EQ(other.Acquire(folder, "/help/b.hlp"), ViewerLock::Outcome::Owner) << "another file, another viewer";
}

TEST_F(ViewerLockTest, ReleasedLockIsFreeAndLeavesNoFile) {
  {
    // The inner scope ends the lock's life before the folder is looked at.
    ViewerLock first;
    ASSERT_EQ(first.Acquire(folder, "/help/a.hlp"), ViewerLock::Outcome::Owner);
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  ViewerLock again;
  EXPECT_EQ(again.Acquire(folder, "/help/a.hlp"), ViewerLock::Outcome::Owner);
}

TEST_F(ViewerLockTest, LockOfAProcessThatDiedIsFree) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ViewerLock held;
    held.Acquire(folder, "/help/a.hlp");
    held.Publish(0x2222);
    _exit(0);  // no clean-up: the kernel drops the lock, the file stays
  }
  // The wait makes sure that the child has taken the lock and ended before the parent tries it.
  // Without it the parent could come first or meet a living holder.
  int status = 0;
  waitpid(child, &status, 0);
  ViewerLock next;
  EXPECT_EQ(next.Acquire(folder, "/help/a.hlp"), ViewerLock::Outcome::Owner);
}

TEST_F(ViewerLockTest, NoFolderMeansNoCheck) {
  ViewerLock lock;
  EXPECT_EQ(lock.Acquire("", "/help/a.hlp"), ViewerLock::Outcome::NoLock);
  // A folder that does not exist is not created; it gives the same answer as an empty name.
  EXPECT_EQ(lock.Acquire(folder + "/missing", "/help/a.hlp"), ViewerLock::Outcome::NoLock);
}

// Two files with the same base name in different folders need separate locks, while equal paths
// must give equal names for a second viewer to find the first.
TEST(ViewerLockName, DependsOnTheWholePath) {
  EXPECT_NE(ViewerLock::LockFileName("/a/quillet.hlp"), ViewerLock::LockFileName("/b/quillet.hlp"));
  EXPECT_EQ(ViewerLock::LockFileName("/a/quillet.hlp"), ViewerLock::LockFileName("/a/quillet.hlp"));
}

}  // namespace
