// The session table cut short by another program of the user while
// processes live in the session and others join it: nobody dies of the cut
// (SIGBUS), and the table gets back its layout and its list of processes,
// so a second instance still finds the first and the shell stays known.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/session/shared_table.h"
#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/peer_processes_test.h"
#include "platform/session/tests/session_fixture.h"

namespace {

using CutTableTest = PeerProcessesTest;

// Where the cut falls: all of it, inside the header, inside the counts of
// taken handles, inside the list of processes, inside the handles.
const off_t kCuts[] = {0, 6, 100, offsetof(session::SharedTable, peers) + 16, 4096,
                       sizeof(session::SharedTable) / 2};

TEST_F(CutTableTest, AfterACutASecondInstanceFindsTheFirstAndTheShellIsKnown) {
  for (off_t cut : kCuts) {
    SCOPED_TRACE("table cut to " + std::to_string(cut) + " bytes");
    PeerProcess& first = Start("remind");
    PeerProcess& shell = Start("progman");
    ASSERT_EQ(shell.Call("become-shell"), "ok");
    ASSERT_EQ(truncate((dir_ + "/table").c_str(), cut), 0);

    PeerProcess& second = Start("remind");
    EXPECT_NE(second.Call("prev"), "0");
    EXPECT_EQ(second.Call("has-shell"), "yes");
    // A process that was there before the cut sees the same.
    EXPECT_EQ(first.Call("has-shell"), "yes");
    PeerProcess& third = Start("remind");
    EXPECT_NE(third.Call("prev"), "0");

    for (auto& p : peers_) p->Exit();
    peers_.clear();
    EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{}) << "left behind in " << dir_;
  }
}

// Another program cuts the table again and again while processes join and
// leave: none of them dies, and once the cutting stops, the first instance
// is still found (a leaving process does not take the cut list for an
// empty session and remove the others' files).
TEST_F(CutTableTest, JoinsWhileTheTableIsCutAgainAndAgainSurviveAndKeepTheFirst) {
  Start("remind");
  const std::string table = dir_ + "/table";
  std::atomic<bool> stop{false};
  std::thread cutter([&] {
    while (!stop) (void)!truncate(table.c_str(), 0);  // a failure here just cuts less
  });
  int survived = 0;
  constexpr int kJoins = 60;
  for (int i = 0; i < kJoins; ++i) {
    PeerProcess joiner(dir_, i % 2 ? "remind" : "spy");
    if (!joiner.ready()) continue;
    joiner.Exit();
    ++survived;
  }
  stop = true;
  cutter.join();
  EXPECT_EQ(survived, kJoins);
  PeerProcess& second = Start("remind");
  EXPECT_NE(second.Call("prev"), "0");
}

}  // namespace
