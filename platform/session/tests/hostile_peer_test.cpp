// Peers that do not play by the rules, scripted over the session sockets:
// sends pipelined into a modal loop, floods while the target waits in a
// send of its own, a stopped peer during a broadcast, and a peer holding
// many connections. Each must leave the target's memory, stack and other
// peers' messages within fixed bounds.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/session/messaging.h"
#include "platform/session/packet.h"
#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/peer_processes_test.h"
#include "platform/session/tests/raw_client.h"
#include "platform/session/tests/session_fixture.h"

namespace {

constexpr int kBlock = 0x0403;
constexpr int kEcho = 0x0404;
constexpr int kNest = 0x0405;
constexpr int kSlow = 0x0406;

using HostilePeerTest = PeerProcessesTest;

std::string SendPacket(HWND hwnd, UINT message, LPARAM lParam, std::uint32_t serial) {
  session::MessageBody body{hwnd, static_cast<std::uint16_t>(message), 0, 0, lParam};
  return session::EncodePacket(session::PacketKind::Send, serial, session::BodyBytes(body));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Sends pipelined into a window procedure that runs a modal loop: each loop
// would take the next send and open another, without end. Beyond the bound
// they are refused at once, and every one is answered.
TEST_F(HostilePeerTest, PipelinedSendsIntoModalLoopsNestNoDeeperThanTheBound) {
  PeerProcess& b = Start();
  const HWND hwnd = static_cast<HWND>(std::stoi(b.Call("window")));
  RawClient client(SocketOf(b));
  ASSERT_TRUE(client.connected());
  constexpr int kPipelined = 120;
  for (int i = 0; i < kPipelined; ++i) client.Send(SendPacket(hwnd, kNest, 0, static_cast<std::uint32_t>(i + 1)));
  const auto replies = ReadReplies(client.fd(), kPipelined);
  ASSERT_EQ(replies.size(), static_cast<std::size_t>(kPipelined)) << "every request is answered";
  int refused = 0;
  for (const auto& reply : replies) {
    if (!reply.ok) ++refused;
    else EXPECT_LE(reply.result, session::kMaxNestedAnswers);
  }
  EXPECT_GT(refused, 0) << "requests beyond the bound are refused";
  EXPECT_LE(std::stoi(b.Call("deepest")), session::kMaxNestedAnswers);
  EXPECT_EQ(b.Call("deepest"), std::to_string(session::kMaxNestedAnswers));
  // Nesting that is not piled up by a peer still works afterwards.
  PeerProcess& c = Start();
  EXPECT_EQ(c.Call("send " + std::to_string(hwnd) + " " + std::to_string(kNest) + " 0 10"), "ok 1");
}

// A flood of posted messages while the target waits in a send of its own
// (to a peer busy answering it): what waits in the target is bounded per
// sender, the flooder's PostMessage fails beyond it, and every message
// taken is delivered once the target is back.
TEST_F(HostilePeerTest, AFloodWhileTheTargetWaitsInASendIsBoundedPerSender) {
  PeerProcess& target = Start();
  PeerProcess& busy = Start();
  PeerProcess& flooder = Start();
  const std::string ht = target.Call("window");
  const std::string hb = busy.Call("window");
  target.Write("send " + hb + " " + std::to_string(kSlow) + " 0 3000");
  usleep(300 * 1000);  // the target waits in its send
  const std::string flooded = flooder.Call("flood " + ht + " 1280");
  ASSERT_EQ(flooded.rfind("flooded ", 0), 0u) << flooded;
  const long taken = std::stol(flooded.substr(8));
  EXPECT_LT(taken, 100000) << "never refused: the target took all while it waited";
  EXPECT_EQ(target.ReadLine(), "ok 3000");
  EXPECT_LE(std::stoul(target.Call("most-posted")), session::kPostsWaitingPerSender);
  target.Write("wait-log P:" + ht + ":1280:0:" + std::to_string(taken - 1) + ";");
  EXPECT_EQ(target.ReadLine(), "found") << "every message taken arrives";
  EXPECT_EQ(flooder.Call("post " + ht + " 1281 1 2"), "ok") << "taken again once read";
}

// Posted broadcasts from several floods at once are bounded in all.
TEST_F(HostilePeerTest, FloodsFromSeveralSendersAreBoundedInAll) {
  PeerProcess& target = Start();
  PeerProcess& busy = Start();
  const std::string ht = target.Call("window");
  target.Call("window");  // two top-level windows: a broadcast counts twice
  const std::string hb = busy.Call("window");
  std::vector<PeerProcess*> flooders;
  for (int i = 0; i < 10; ++i) flooders.push_back(&Start());
  target.Write("send " + hb + " " + std::to_string(kSlow) + " 0 4000");
  usleep(300 * 1000);
  for (PeerProcess* f : flooders) f->Write("flood " + ht + " 1280");
  for (PeerProcess* f : flooders) {
    const std::string flooded = f->ReadLine();
    EXPECT_EQ(flooded.rfind("flooded ", 0), 0u) << flooded;
  }
  EXPECT_EQ(target.ReadLine(), "ok 4000");
  EXPECT_LE(std::stoul(target.Call("most-posted")), session::kPostsWaitingInAll + 2);
}

// A peer that is stopped: a sent broadcast and a send give up on it after
// the bound with one line on stderr naming it; its late answer, once it
// runs again, is not taken for the answer to a later call.
TEST_F(HostilePeerTest, AStoppedPeerIsCountedAsAnsweringZeroAfterTheBound) {
  setenv("PLATFORM_SESSION_ANSWER_WAIT_MS", "700", 1);
  PeerProcess& a = Start("install");
  unsetenv("PLATFORM_SESSION_ANSWER_WAIT_MS");
  PeerProcess& stopped = Start("progman");
  PeerProcess& c = Start();
  a.Call("window");
  const std::string hs = stopped.Call("window");
  const std::string hc = c.Call("window");
  const std::string errors = dir_ + "-stderr";
  ASSERT_EQ(a.Call("stderr " + errors), "ok");
  ASSERT_EQ(kill(stopped.pid(), SIGSTOP), 0);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(a.Call("bsend 4096 0 7"), "done");
  EXPECT_EQ(a.Call("send " + hs + " " + std::to_string(kEcho) + " 0 5"), "fail");
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_LT(took, std::chrono::seconds(8)) << "a hang guard, not a measurement";
  c.Write("wait-log S:" + hc + ":4096:0:7;");
  EXPECT_EQ(c.ReadLine(), "found") << "the live peer got the broadcast";
  const std::string report = ReadFile(errors);
  unlink(errors.c_str());
  EXPECT_NE(report.find("process " + std::to_string(stopped.pid()) + " (progman)"), std::string::npos) << report;
  EXPECT_NE(report.find("message 0x1000"), std::string::npos) << report;
  EXPECT_NE(report.find("message 0x0404"), std::string::npos) << report;
  ASSERT_EQ(kill(stopped.pid(), SIGCONT), 0);
  stopped.Write("wait-log S:" + hs + ":1028:0:5;");
  EXPECT_EQ(stopped.ReadLine(), "found") << "the stopped peer handles what waited once it runs";
  for (long i = 10; i < 13; ++i)
    EXPECT_EQ(a.Call("send " + hs + " " + std::to_string(kEcho) + " 0 " + std::to_string(i)),
              "ok " + std::to_string(i + 1))
        << "a late answer taken for a later call";
}

// A peer that has taken the request and is busy answering it is waited
// for as long as it takes, however short the bound.
TEST_F(HostilePeerTest, APeerBusyAnsweringIsWaitedForBeyondTheBound) {
  setenv("PLATFORM_SESSION_ANSWER_WAIT_MS", "300", 1);
  PeerProcess& a = Start();
  unsetenv("PLATFORM_SESSION_ANSWER_WAIT_MS");
  PeerProcess& b = Start();
  a.Call("window");
  const std::string hb = b.Call("window");
  EXPECT_EQ(a.Call("send " + hb + " " + std::to_string(kSlow) + " 0 1500"), "ok 1500");
}

// One peer holding hundreds of connections keeps only a few of them: the
// others' messages still get through.
TEST_F(HostilePeerTest, APeerHoldingManyConnectionsCannotStarveOthers) {
  PeerProcess& target = Start();
  PeerProcess& other = Start();
  const std::string ht = target.Call("window");
  std::vector<std::unique_ptr<RawClient>> held;
  for (int attempt = 0; attempt < 4000 && held.size() < 400; ++attempt) {
    auto client = std::make_unique<RawClient>(SocketOf(target), true);
    if (client->connected()) held.push_back(std::move(client));
    else usleep(1000);
  }
  usleep(300 * 1000);  // the target takes what it takes
  EXPECT_EQ(other.Call("send " + ht + " " + std::to_string(kEcho) + " 0 41"), "ok 42");
  EXPECT_EQ(other.Call("post " + ht + " 1283 1 2"), "ok");
  held.clear();
}

}  // namespace
