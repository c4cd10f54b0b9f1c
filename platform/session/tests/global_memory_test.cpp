/*
 * Checks the handle-based global memory calls through their usual cycle: allocate, lock to get a
 * pointer, unlock, then free. Blocks allocated with GMEM_DDESHARE are backed by a file in the
 * session folder, and several tests run the same steps with and without that flag because both
 * kinds must behave alike. A handle stays the same across reallocation, while pointers are fetched
 * again by a new lock.
 */
#include "platform/session/global_memory.h"

#include <cstring>
#include <sys/stat.h>

#include "platform/session/tests/session_fixture.h"

namespace {

using GlobalMemoryTest = SessionFixture;

TEST_F(GlobalMemoryTest, BlocksStartZeroedAndKeepTheirBytes) {
  for (int flags : {int(GMEM_MOVEABLE), GMEM_MOVEABLE | GMEM_DDESHARE, GHND | GMEM_DDESHARE}) {
    HGLOBAL h = GlobalAlloc(UINT(flags), 200);
    ASSERT_NE(h, 0) << flags;
    EXPECT_EQ(GlobalSize(h), 200u);
    auto* p = static_cast<char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::count(p, p + 200, 0), 200);
    std::strcpy(p, "[CreateGroup(Quillet)]");
    // FALSE is the expected result here: the only lock is released, so the count reaches zero.
    EXPECT_FALSE(GlobalUnlock(h));
    p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "[CreateGroup(Quillet)]");
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0);
  }
}

TEST_F(GlobalMemoryTest, SharedBlocksLiveInTheSessionFolderUntilFreed) {
  HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 64);
  HGLOBAL priv = GlobalAlloc(GMEM_MOVEABLE, 64);
  ASSERT_NE(shared, 0);
  ASSERT_NE(priv, 0);
  EXPECT_NE(shared, priv);
  char name[16];
  // The file name carries the handle as at least four uppercase hex digits, so handle 0x1A gives
  // mem-001A.
  std::snprintf(name, sizeof name, "mem-%04X", shared);
  struct stat info {};
  ASSERT_EQ(stat((dir_ + "/" + name).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(GlobalFree(shared), 0);
  EXPECT_NE(stat((dir_ + "/" + name).c_str(), &info), 0);
  EXPECT_EQ(GlobalFree(priv), 0);
}

TEST_F(GlobalMemoryTest, HandlesThatNameNothingAreRefused) {
  HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
  ASSERT_EQ(GlobalFree(freed), 0);
  for (HGLOBAL h : {HGLOBAL(0), HGLOBAL(0x1234), HGLOBAL(0xFFFF), freed}) {
    EXPECT_EQ(GlobalLock(h), nullptr) << h;
    EXPECT_FALSE(GlobalUnlock(h)) << h;
    EXPECT_EQ(GlobalSize(h), 0u) << h;
    // GlobalFree returns 0 on success and hands the handle back on failure.
    EXPECT_EQ(GlobalFree(h), h) << h;
    EXPECT_EQ(GlobalReAlloc(h, 10, GMEM_MOVEABLE), 0) << h;
  }
  EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kGlobalMaxBlock + 1), 0);
}

TEST_F(GlobalMemoryTest, ReAllocKeepsContentAndZeroesTheGrowth) {
  for (int flags : {int(GMEM_MOVEABLE), GMEM_MOVEABLE | GMEM_DDESHARE}) {
    HGLOBAL h = GlobalAlloc(UINT(flags), 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    // The refused call leaves the block and its handle intact, so the same request succeeds after
    // the unlock.
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), 0) << "a locked block cannot move";
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalSize(h), 8u);
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_EQ(std::string(p, 8), std::string("abcd\0\0\0\0", 8));
    GlobalUnlock(h);
    GlobalFree(h);
  }
}

TEST_F(GlobalMemoryTest, LockCountsNest) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 16);
  void* first = GlobalLock(h);
  EXPECT_EQ(GlobalLock(h), first);
  // Two locks are held: the first unlock leaves one and returns TRUE, the second leaves none and
  // returns FALSE.
  EXPECT_TRUE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_FALSE(GlobalUnlock(h)) << "not locked any more";
  GlobalFree(h);
}

}  // namespace
