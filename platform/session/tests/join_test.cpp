// Joining a session whose table still holds what dead processes left: a
// process that had our pid, and one that is gone entirely; and leaving it.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/session/session_core.h"
#include "platform/session/tests/session_fixture.h"

namespace {

constexpr pid_t kGonePid = 0x7FFFFFF0;  // above any pid the kernel hands out
constexpr std::uint16_t kOursBefore = 0x0100, kGoneOnes = 0x0200;

class JoinTest : public SessionFolderFixture {
 protected:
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
// resident in every process that noticed the death).
TEST_F(JoinTest, ClearingADeadProcessTouchesOnlyThePagesInUse) {
  WriteTable({{kGonePid, kGoneOnes}});
  ASSERT_TRUE(JoinSession("join_test")) << SessionError();
  EXPECT_EQ(KindOf(kGoneOnes), session::HandleKind::Free);
  // The kilobytes of the table this process has mapped in (Rss of its
  // mapping in /proc/self/smaps).
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(session::Current()->table));
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  long residentKb = -1;
  bool inTable = false;
  while (std::getline(smaps, line)) {
    if (line.rfind(start, 0) == 0) inTable = true;
    if (inTable && line.rfind("Rss:", 0) == 0) {
      residentKb = std::stol(line.substr(4));
      break;
    }
  }
  ASSERT_GE(residentKb, 0) << "no mapping at " << start;
  // The header, the list of processes and a page of handles, with the
  // kernel's fault-around by each: far below the 1 MB of handles.
  EXPECT_LT(residentKb, 256) << "kB of the table resident";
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

}  // namespace
