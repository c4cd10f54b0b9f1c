// Joining a session whose table still holds what dead processes left: a
// process that had our pid, and one that is gone entirely; and leaving it.
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/session/messaging.h"
#include "platform/session/session_core.h"
#include "platform/session/tests/session_fixture.h"

namespace {

constexpr pid_t kGonePid = 0x7FFFFFF0;  // above any pid the kernel hands out
constexpr std::uint16_t kOursBefore = 0x0100, kGoneOnes = 0x0200;

class JoinTest : public SessionFolderFixture {
 protected:
  explicit JoinTest(std::string parent = "/tmp") : SessionFolderFixture(std::move(parent)) {}
  // A table as processes that died without leaving would have left it.
  void WriteTable(const std::vector<std::pair<pid_t, std::uint16_t>>& listedWithHandle) {
    const int fd = open((dir_ + "/table").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, sizeof(session::SharedTable)), 0);
    void* map = mmap(nullptr, sizeof(session::SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    ASSERT_NE(map, MAP_FAILED);
    auto* table = static_cast<session::SharedTable*>(map);
    table->magic = session::kTableMagic;
    table->version = session::kTableVersion;
    table->nextHandle = session::kFirstHandle;
    table->nextSerial = 1;
    int slot = 0;
    for (auto [pid, handle] : listedWithHandle) {
      table->peers[slot++].pid = pid;
      table->handles[handle] = session::HandleEntry{pid, session::HandleKind::Window, 0, 0, 0, table->nextSerial++};
      ++table->takenInPage[handle / session::kHandlesPerPage];
    }
    munmap(map, sizeof(session::SharedTable));
  }
  static session::HandleKind KindOf(std::uint16_t handle) {
    return session::ReadHandle(*session::Current(), handle).kind;
  }
};

TEST_F(JoinTest, HandlesOfAnEarlierProcessWithOurPidAreFreed) {
  WriteTable({{getpid(), kOursBefore}});
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  EXPECT_EQ(KindOf(kOursBefore), session::HandleKind::Free);
  int slots = 0;
  for (const session::PeerSlot& slot : session::Current()->table->peers) slots += slot.pid == getpid();
  EXPECT_EQ(slots, 1);
}

TEST_F(JoinTest, ADeadProcessIsCleared) {
  WriteTable({{kGonePid, kGoneOnes}});
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  EXPECT_EQ(KindOf(kGoneOnes), session::HandleKind::Free);
  for (const session::PeerSlot& slot : session::Current()->table->peers) EXPECT_NE(slot.pid, kGonePid);
}

// Clearing a dead process reads only the pages of the handle array that
// hold taken handles, not the whole megabyte (which would then stay
// resident in every process that noticed the death). The table is on
// tmpfs, where a page of the file is in memory exactly once somebody has
// touched it: no read-ahead and no fault-around brings in a neighbour.
// mincore() on a view of the file that this test never touches tells
// which pages those are, whatever else the process has in memory.
class JoinInMemoryTest : public JoinTest {
 protected:
  JoinInMemoryTest() : JoinTest("/dev/shm") {}
  void SetUp() override {
    struct statfs info {};
    if (statfs("/dev/shm", &info) != 0 || info.f_type != TMPFS_MAGIC)
      GTEST_SKIP() << "no tmpfs at /dev/shm: a disk's read-ahead brings in pages nobody touched";
    JoinTest::SetUp();
  }

  // The pages of the table file that are in memory.
  std::set<long> PagesInMemory() {
    std::set<long> pages;
    const int fd = open((dir_ + "/table").c_str(), O_RDONLY);
    if (fd < 0) {
      ADD_FAILURE() << "no table file";
      return pages;
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    const long count = (static_cast<long>(sizeof(session::SharedTable)) + pageSize - 1) / pageSize;
    void* view = mmap(nullptr, sizeof(session::SharedTable), PROT_READ, MAP_SHARED, fd, 0);
    close(fd);
    if (view == MAP_FAILED) {
      ADD_FAILURE() << "cannot map the table";
      return pages;
    }
    std::vector<unsigned char> resident(static_cast<std::size_t>(count));
    EXPECT_EQ(mincore(view, sizeof(session::SharedTable), resident.data()), 0);
    for (long page = 0; page < count; ++page)
      if (resident[static_cast<std::size_t>(page)] & 1) pages.insert(page);
    munmap(view, sizeof(session::SharedTable));
    return pages;
  }

  // The pages of the file that hold bytes [from, to).
  static std::set<long> PagesOf(std::size_t from, std::size_t to) {
    const long pageSize = sysconf(_SC_PAGESIZE);
    std::set<long> pages;
    for (long page = static_cast<long>(from) / pageSize; page <= static_cast<long>(to - 1) / pageSize; ++page)
      pages.insert(page);
    return pages;
  }
};

TEST_F(JoinInMemoryTest, ClearingADeadProcessTouchesOnlyThePagesInUse) {
  WriteTable({{kGonePid, kGoneOnes}});
  const std::set<long> before = PagesInMemory();
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  EXPECT_EQ(KindOf(kGoneOnes), session::HandleKind::Free);

  // The header with the list of processes, and the handles of the one
  // page of the array that had a taken handle.
  std::set<long> expected = before;
  expected.merge(PagesOf(0, offsetof(session::SharedTable, handles)));
  const std::size_t firstOfPage = kGoneOnes / session::kHandlesPerPage * session::kHandlesPerPage;
  expected.merge(PagesOf(offsetof(session::SharedTable, handles) + firstOfPage * sizeof(session::HandleEntry),
                         offsetof(session::SharedTable, handles) +
                             (firstOfPage + session::kHandlesPerPage) * sizeof(session::HandleEntry)));
  const std::set<long> after = PagesInMemory();
  std::string touchedBeyond, notTouched;
  for (long page : after)
    if (!expected.count(page)) touchedBeyond += " " + std::to_string(page);
  for (long page : expected)
    if (!after.count(page)) notTouched += " " + std::to_string(page);
  EXPECT_EQ(touchedBeyond, "") << "pages of the table touched beyond those in use (" << after.size()
                               << " pages in memory, " << expected.size() << " expected)";
  EXPECT_EQ(notTouched, "") << "pages in use that the join did not read";
}

// Leaving frees the handles this process allocated and still owns, and no
// others: one that another process freed, whose number has gone to that
// process since, stays.
TEST_F(JoinTest, LeavingFreesOurOwnHandlesAndOnlyThose) {
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  session::Session& s = *session::Current();
  // A view of the table that outlives the leaving (the last one out
  // removes the file, not this mapping).
  const int fd = open((dir_ + "/table").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  void* map = mmap(nullptr, sizeof(session::SharedTable), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  close(fd);
  ASSERT_NE(map, MAP_FAILED);
  auto* view = static_cast<session::SharedTable*>(map);

  std::uint16_t kept = 0, freedHere = 0, taken = 0;
  {
    session::SessionLock lock(s);
    ASSERT_TRUE(lock);
    kept = session::AllocateHandle(s, session::HandleKind::Window, 0, 0);
    freedHere = session::AllocateHandle(s, session::HandleKind::Window, 0, 0);
    taken = session::AllocateHandle(s, session::HandleKind::Window, 0, 0);
    session::FreeHandle(s, freedHere);
  }
  ASSERT_NE(kept, 0);
  ASSERT_NE(taken, 0);
  // Another process freed `taken` and got the number back for itself.
  view->handles[taken] = session::HandleEntry{kGonePid, session::HandleKind::Window, 0, 0, 0, view->nextSerial++};

  LeaveSession();
  EXPECT_EQ(view->handles[kept].kind, session::HandleKind::Free);
  EXPECT_EQ(view->handles[freedHere].kind, session::HandleKind::Free);
  EXPECT_EQ(view->handles[taken].kind, session::HandleKind::Window);
  EXPECT_EQ(view->handles[taken].ownerPid, kGonePid);
  munmap(map, sizeof(session::SharedTable));
}

// A slot's module name is read within its 64 bytes: another process of the
// user may fill them all, with the next slot's words right behind.
TEST_F(JoinTest, AModuleNameThatFillsItsSlotIsReadWithinIt) {
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  session::Session& s = *session::Current();
  // Two live processes as the session sees them: a slot each, and their
  // locks held.
  const pid_t other = getppid(), next = 1;
  std::vector<int> locks;
  for (pid_t pid : {other, next}) {
    locks.push_back(open((dir_ + "/peer-" + std::to_string(pid) + ".lock").c_str(), O_RDWR | O_CREAT, 0600));
    ASSERT_GE(locks.back(), 0);
    ASSERT_EQ(flock(locks.back(), LOCK_EX), 0);
  }
  const std::string full(session::kModuleNameSize, 'm');
  {
    session::SessionLock lock(s);
    ASSERT_TRUE(lock);
    session::PeerSlot* free = nullptr;
    for (session::PeerSlot& slot : s.table->peers)
      if (!free && slot.pid == 0 && &slot + 1 < std::end(s.table->peers) && (&slot)[1].pid == 0)
        free = &slot;
    ASSERT_NE(free, nullptr);
    *free = session::PeerSlot{other, 0, {}};
    std::memcpy(free->module, full.data(), full.size());
    free[1] = session::PeerSlot{next, 0, "next"};
  }
  std::vector<std::string> modules;
  for (const session::PeerProcess& p : session::ListPeerProcesses())
    if (p.pid == other) modules.push_back(p.module);
  EXPECT_EQ(modules, std::vector<std::string>{full});
  for (int fd : locks) close(fd);
}

}  // namespace
