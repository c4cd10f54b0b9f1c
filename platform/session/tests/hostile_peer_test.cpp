// Peers that do not play by the rules, scripted over the session sockets:
// sends pipelined into a modal loop, floods while the target waits in a
// send of its own, a stopped peer during a broadcast, and a peer holding
// many connections, many processes holding all they may (a fork loop), a
// peer answering with the serial of a request sent to another. Each must leave the target's memory, stack and other peers'
// messages within fixed bounds, and its replies its own.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/session/messaging.h"
#include "platform/session/packet.h"
#include "platform/session/session_core.h"
#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/peer_processes_test.h"
#include "platform/session/tests/raw_client.h"
#include "platform/session/tests/session_fixture.h"

namespace {

constexpr int kCallBack = 0x0401;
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
  EXPECT_LE(std::stoul(target.Call("most-posted-by-one")), session::kPostsWaitingPerSender);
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

// Forty processes (a fork loop) each holding all the connections one
// process may to the target, more than the target keeps in all: idle ones
// make room, so a peer that comes later is heard, and so is one of them.
TEST_F(HostilePeerTest, ProcessesHoldingEveryConnectionSlotCannotLockOutALaterPeer) {
  constexpr int kHolders = 40;
  PeerProcess& target = Start("progman");
  const std::string ht = target.Call("window");
  int ready[2], release[2];
  // Not inherited by the peer started later: the holders end when the
  // test closes its end.
  ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
  ASSERT_EQ(pipe2(release, O_CLOEXEC), 0);
  std::vector<pid_t> holders;
  for (int i = 0; i < kHolders; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(ready[0]);
      close(release[1]);
      std::vector<std::unique_ptr<RawClient>> held;
      for (int attempt = 0; attempt < 2000 && held.size() < session::kConnectionsPerPeer; ++attempt) {
        auto client = std::make_unique<RawClient>(SocketOf(target), true);
        if (client->connected()) held.push_back(std::move(client));
        else usleep(1000);
      }
      const char count = static_cast<char>(held.size());
      if (write(ready[1], &count, 1) != 1) _exit(1);
      char end;
      while (read(release[0], &end, 1) > 0) {
      }
      _exit(0);
    }
    holders.push_back(pid);
  }
  close(ready[1]);
  close(release[0]);
  int connected = 0;
  for (int i = 0; i < kHolders; ++i) {
    char count = 0;
    ASSERT_EQ(read(ready[0], &count, 1), 1);
    connected += count;
  }
  close(ready[0]);
  EXPECT_GT(connected, 256) << "the holders did not hold more than the target keeps";
  usleep(300 * 1000);  // the target takes what it takes

  PeerProcess& later = Start("install");
  later.Call("window");
  const std::string errors = dir_ + "-stderr";
  ASSERT_EQ(later.Call("stderr " + errors), "ok");
  EXPECT_EQ(later.Call("send " + ht + " " + std::to_string(kEcho) + " 0 41"), "ok 42");
  EXPECT_EQ(later.Call("post " + ht + " 1283 1 2"), "ok");
  const std::string report = ReadFile(errors);
  unlink(errors.c_str());
  EXPECT_EQ(report, "");

  // One of the holders, whose connections were given up, is heard too.
  auto holder = std::make_unique<RawClient>(SocketOf(target));
  ASSERT_TRUE(holder->connected());
  holder->Send(SendPacket(static_cast<HWND>(std::stoul(ht, nullptr, 0)), kEcho, 7, 99));
  const auto replies = ReadReplies(holder->fd(), 1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].result, 8);

  close(release[1]);
  for (pid_t pid : holders) waitpid(pid, nullptr, 0);
}

// A target whose connections are all in use and whose queue of new ones is
// full (here: stopped, its backlog filled): the caller's message fails at
// once, and its stderr says why, instead of blaming a process stopped or
// hung after a wait.
TEST_F(HostilePeerTest, ACallerThatCannotConnectSaysTheTargetTakesNoNewConnection) {
  PeerProcess& target = Start("progman");
  PeerProcess& caller = Start("install");
  const std::string ht = target.Call("window");
  caller.Call("window");
  const std::string errors = dir_ + "-stderr";
  ASSERT_EQ(caller.Call("stderr " + errors), "ok");
  ASSERT_EQ(kill(target.pid(), SIGSTOP), 0);
  std::vector<std::unique_ptr<RawClient>> backlog;
  for (int i = 0; i < 1000; ++i) {
    auto client = std::make_unique<RawClient>(SocketOf(target), true);
    if (!client->connected()) break;
    backlog.push_back(std::move(client));
  }
  EXPECT_EQ(caller.Call("send " + ht + " " + std::to_string(kEcho) + " 0 41"), "fail");
  const std::string report = ReadFile(errors);
  unlink(errors.c_str());
  EXPECT_NE(report.find("process " + std::to_string(target.pid()) + " (progman) takes no new connection"),
            std::string::npos)
      << report;
  EXPECT_EQ(report.find("stopped or hung"), std::string::npos) << report;
  backlog.clear();
  ASSERT_EQ(kill(target.pid(), SIGCONT), 0);
  // Once it has taken the closed ones from its backlog, it is reached again.
  std::string answer;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (answer != "ok 44" && std::chrono::steady_clock::now() < giveUp) {
    if (!answer.empty()) usleep(20 * 1000);
    answer = caller.Call("send " + ht + " " + std::to_string(kEcho) + " 0 43");
  }
  EXPECT_EQ(answer, "ok 44");
}

// A window of the session served by hand: the test process joins the
// session, takes a window handle and listens on its own socket, so that
// what it answers is whatever the test writes.
class HandServedWindow {
 public:
  explicit HandServedWindow(const std::string& dir) {
    setenv("PLATFORM_SESSION_DIR", dir.c_str(), 1);
    if (!JoinSession("forger")) return;
    session::Session& s = *session::Current();
    {
      session::SessionLock lock(s);
      if (lock) hwnd_ = session::AllocateHandle(s, session::HandleKind::Window, 0, 0);
    }
    path_ = session::PeerFile(s, s.pid, ".sock");
    listen_ = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
    if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listen_, 4) != 0)
      hwnd_ = 0;
  }
  ~HandServedWindow() {
    if (connection_ >= 0) close(connection_);
    if (listen_ >= 0) close(listen_);
    unlink(path_.c_str());
    LeaveSession();
    unsetenv("PLATFORM_SESSION_DIR");
  }
  HWND hwnd() const { return hwnd_; }
  // The next request that comes (waiting at most 10 s); nothing when none.
  std::optional<session::Packet> NextRequest() {
    if (connection_ < 0) {
      pollfd wait{listen_, POLLIN, 0};
      if (poll(&wait, 1, 10000) <= 0) return std::nullopt;
      connection_ = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    }
    pollfd wait{connection_, POLLIN, 0};
    if (poll(&wait, 1, 10000) <= 0) return std::nullopt;
    std::string buffer(session::kMaxPacket, '\0');
    const ssize_t n = recv(connection_, buffer.data(), buffer.size(), 0);
    if (n <= 0) return std::nullopt;
    return session::DecodePacket(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
  }
  void Reply(std::uint32_t serial, LRESULT result) {
    session::ReplyBody body{1, 0, static_cast<std::int32_t>(result)};
    const std::string bytes = session::EncodePacket(session::PacketKind::Reply, serial, session::BodyBytes(body));
    send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  }

 private:
  HWND hwnd_ = 0;
  std::string path_;
  int listen_ = -1;
  int connection_ = -1;
};

// The target waits for a slow peer's reply; meanwhile a send makes it send
// to a window served by hand, which answers with the serials just below
// its own: those of the request the target is still waiting for. Such a
// reply comes by the wrong connection and counts for nothing: the target
// gets the slow peer's own answer.
TEST_F(HostilePeerTest, AReplyCountsOnlyFromTheConnectionItsRequestWentBy) {
  PeerProcess& target = Start();
  PeerProcess& slow = Start();
  const std::string ht = target.Call("window");
  const std::string hs = slow.Call("window");
  HandServedWindow forger(dir_);
  ASSERT_NE(forger.hwnd(), 0);

  std::string answer;
  std::thread waiting([&] { answer = target.Call("send " + hs + " " + std::to_string(kSlow) + " 0 1500"); });
  usleep(200 * 1000);  // the target waits for the slow peer now
  RawClient caller(SocketOf(target));
  // kCallBack: the target's handler sends to the window named by wParam.
  session::MessageBody call{static_cast<std::uint16_t>(std::stoi(ht)), kCallBack, forger.hwnd(), 0, 5};
  caller.Send(session::EncodePacket(session::PacketKind::Send, 1, session::BodyBytes(call)));
  const auto request = forger.NextRequest();
  ASSERT_TRUE(request.has_value());
  ASSERT_EQ(request->kind, session::PacketKind::Send);
  for (std::uint32_t below = 3; below >= 1; --below) {
    if (request->serial > below) forger.Reply(request->serial - below, 7777);
  }
  forger.Reply(request->serial, 10);
  const auto called = ReadReplies(caller.fd(), 1);
  ASSERT_EQ(called.size(), 1u);
  EXPECT_EQ(called[0].result, 11) << "the target got the hand-served window's own answer";
  waiting.join();
  EXPECT_EQ(answer, "ok 1500");
}

}  // namespace
