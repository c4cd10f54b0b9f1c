// Several real processes in one private session folder.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/packet.h"
#include "platform/session/tests/peer_process.h"
#include "platform/session/tests/peer_processes_test.h"
#include "platform/session/tests/raw_client.h"
#include "platform/session/tests/session_fixture.h"

namespace {

constexpr int kCallBack = 0x0401;
constexpr int kBlock = 0x0403;
constexpr int kEcho = 0x0404;
// This is the 4096 that the posted broadcast below writes out in its command.
constexpr int kRestore = 0x1000;

using CrossProcessTest = PeerProcessesTest;

// Builds one entry of a peer's log, "P" for a posted and "S" for a sent message: kind "S", window
// "40", message 1234 with 5 and -6 gives "S:40:1234:5:-6;". Tests join such entries to compare a
// whole log, so a stray or repeated message fails them too.
std::string Msg(const char* kind, const std::string& hwnd, int message, int wParam, long lParam) {
  return std::string(kind) + ":" + hwnd + ":" + std::to_string(message) + ":" +
         std::to_string(wParam) + ":" + std::to_string(lParam) + ";";
}

TEST_F(CrossProcessTest, APostedBroadcastReachesEveryTopLevelWindowOfEveryProcess) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  PeerProcess& c = Start();
  a.Call("window");
  std::string hb = b.Call("window");
  std::string hc1 = c.Call("window");
  std::string hc2 = c.Call("window");
  EXPECT_EQ(a.Call("bpost 4096 0 0"), "done");
  b.Write("wait-log " + Msg("P", hb, kRestore, 0, 0));
  EXPECT_EQ(b.ReadLine(), "found");
  // A post returns before it is handled, so the log is not read until the awaited entry is there.
  // Waiting for the second window's entry lets the next check also prove the order of the two.
  c.Write("wait-log " + Msg("P", hc2, kRestore, 0, 0));
  EXPECT_EQ(c.ReadLine(), "found");
  EXPECT_EQ(c.Call("log"), "log:" + Msg("P", hc1, kRestore, 0, 0) + Msg("P", hc2, kRestore, 0, 0));
  EXPECT_EQ(a.Call("log"), "log:") << "the sender's own windows are the window manager's";
}

TEST_F(CrossProcessTest, ASentBroadcastReturnsOnceEveryProcessHasHandledIt) {
  PeerProcess& a = Start();
  std::vector<PeerProcess*> others = {&Start(), &Start(), &Start()};
  std::vector<std::string> handles;
  // One window for each peer, so exactly one log entry is expected from each of them.
  for (PeerProcess* p : others) handles.push_back(p->Call("window"));
  EXPECT_EQ(a.Call("bsend 1234 5 -6"), "done");
  // No waiting here: the sent broadcast was handled before it returned.
  for (std::size_t i = 0; i < others.size(); ++i)
    EXPECT_EQ(others[i]->Call("log"), "log:" + Msg("S", handles[i], 1234, 5, -6));
}

TEST_F(CrossProcessTest, AnInitiateGetsTheAcknowledgementsOfTwoServersBeforeItReturns) {
  PeerProcess& client = Start("install");
  PeerProcess& first = Start("progman");
  PeerProcess& second = Start("progman");
  PeerProcess& bystander = Start("other");
  client.Call("window");
  std::string h1 = first.Call("window");
  std::string h2 = second.Call("window");
  bystander.Call("window");
  first.Call("serve progman");
  // The different case is deliberate: atom names match without regard to case, so this server must
  // answer as well.
  second.Call("serve PROGMAN");
  bystander.Call("serve other");
  std::string answer = client.Call("initiate progman progman");
  // The two servers are separate processes, so either may come first in the answer.
  EXPECT_TRUE(answer == "servers 2 " + h1 + " " + h2 || answer == "servers 2 " + h2 + " " + h1)
      << answer;
  // Comparing find with rfind below proves at least two acknowledgements: with a single one both
  // give the same position, and with none both give npos.
  std::string log = client.Call("log");
  // Both acknowledgements were handled inside the broadcast, atoms named right.
  EXPECT_NE(log.find("ack:progman:progman;"), log.rfind("ack:progman:progman;")) << log;
  // Every atom of the conversation was deleted by its receiver.
  EXPECT_EQ(client.Call("atom-find progman"), "0");
  // Asked from a second process as well, because the atom must be gone from the shared table and
  // not merely for the client.
  EXPECT_EQ(bystander.Call("atom-find progman"), "0");
}

TEST_F(CrossProcessTest, AtomsAreSharedBothWays) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  std::string hello = a.Call("atom-add Hello");
  EXPECT_EQ(b.Call("atom-find HELLO"), hello);
  EXPECT_EQ(b.Call("atom-name " + hello), "name:Hello");
  // This add takes the count to two, one reference from each process. The delete by b leaves a's,
  // and the delete by a removes the name for both.
  EXPECT_EQ(b.Call("atom-add hello"), hello);
  std::string world = b.Call("atom-add World");
  EXPECT_EQ(a.Call("atom-find world"), world);
  EXPECT_EQ(b.Call("atom-delete " + hello), "0");
  EXPECT_EQ(a.Call("atom-name " + hello), "name:Hello") << "a's reference keeps it";
  EXPECT_EQ(a.Call("atom-delete " + hello), "0");
  EXPECT_EQ(b.Call("atom-find hello"), "0");
  // Getting the atom itself back means failure: the number no longer names anything.
  EXPECT_EQ(b.Call("atom-delete " + hello), hello);
}

TEST_F(CrossProcessTest, SharedMemoryIsSharedBothWaysAndFreedForAll) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  // 0x2002 is GMEM_DDESHARE with GMEM_MOVEABLE. The first flag puts the block in a file of the
  // session folder, where b can reach it.
  std::string shared = a.Call("mem-alloc " + std::to_string(0x2002) + " 200");
  ASSERT_NE(shared, "0");
  EXPECT_EQ(a.Call("mem-write " + shared + " [CreateGroup(Quillet)]"), "ok");
  EXPECT_EQ(b.Call("mem-read " + shared), "text:[CreateGroup(Quillet)]");
  EXPECT_EQ(b.Call("mem-size " + shared), "200");
  EXPECT_EQ(b.Call("mem-write " + shared + " answer"), "ok");
  EXPECT_EQ(a.Call("mem-read " + shared), "text:answer");
  // The process that did not allocate the block frees it, and the owner must then see it gone.
  EXPECT_EQ(b.Call("mem-free " + shared), "0");
  EXPECT_EQ(a.Call("mem-read " + shared), "fail");
  EXPECT_EQ(a.Call("mem-size " + shared), "0");
  EXPECT_EQ(a.Call("mem-free " + shared), shared) << "already freed";

  // Flags 2 leave out GMEM_DDESHARE, so the block lives on a's heap and its handle is of no use to
  // b.
  std::string own = a.Call("mem-alloc 2 16");
  EXPECT_EQ(a.Call("mem-write " + own + " mine"), "ok");
  EXPECT_EQ(b.Call("mem-read " + own), "fail") << "a private block stays private";
  EXPECT_EQ(b.Call("mem-free " + own), own);
  EXPECT_EQ(a.Call("mem-read " + own), "text:mine");
}

TEST_F(CrossProcessTest, SentMessagesAnswerAndNestBackIntoTheWaitingSender) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  std::string ha = a.Call("window");
  std::string hb = b.Call("window");
  // The peer's handler answers kEcho with lParam plus one, so 41 comes back as 42. Later tests use
  // this to match replies to requests.
  EXPECT_EQ(a.Call("send " + hb + " " + std::to_string(kEcho) + " 0 41"), "ok 42");
  // b's handler sends back to a while a waits: a handles it inside its wait.
  EXPECT_EQ(a.Call("send " + hb + " " + std::to_string(kCallBack) + " " + ha + " 10"), "ok 21");
  // The log holds a single entry, the nested message b sent, with b's window as wParam and the 10
  // passed along.
  EXPECT_EQ(a.Call("log"), "log:" + Msg("S", ha, 0x0402, std::stoi(hb), 10));
  EXPECT_EQ(a.Call("post " + hb + " 1025 7 8"), "ok");
  b.Write("wait-log " + Msg("P", hb, 1025, 7, 8));
  EXPECT_EQ(b.ReadLine(), "found");
}

TEST_F(CrossProcessTest, HandlesThatNameNothingAreRefused) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  std::string ha = a.Call("window");
  std::string hb = b.Call("window");
  std::string block = b.Call("mem-alloc 8194 10");
  // 4660 is 0x1234, a number not handed out here, and 65535 is the broadcast handle. The last two
  // do exist: ha is the caller's own window, which these calls do not serve, and the block shares
  // the numbering with windows without being one.
  const std::string nothing[] = {"0", "4660", "65535", ha, block};
  for (const std::string& h : nothing) {
    EXPECT_EQ(a.Call("iswindow " + h), "no") << h;
    EXPECT_EQ(a.Call("send " + h + " 1024 0 0"), "fail") << h;
    EXPECT_EQ(a.Call("post " + h + " 1024 0 0"), "fail") << h;
  }
  EXPECT_EQ(a.Call("iswindow " + hb), "yes");
  b.Call("close-window " + hb);
  EXPECT_EQ(a.Call("iswindow " + hb), "no");
  EXPECT_EQ(a.Call("send " + hb + " 1024 0 0"), "fail");
  // An empty log shows that none of the refused calls reached b, not even the one sent after its
  // window was closed.
  EXPECT_EQ(b.Call("log"), "log:");
  EXPECT_EQ(b.Call("mem-free " + block), "0");
}

TEST_F(CrossProcessTest, APeerKilledDuringASendMakesTheSendFail) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  a.Call("window");
  std::string hb = b.Call("window");
  pid_t bpid = b.pid();
  // Written without reading the answer, since a has none until b is dead.
  a.Write("send " + hb + " " + std::to_string(kBlock) + " 0 0");
  // Waiting for this line makes sure the kill falls inside the handler, while a is waiting for its
  // reply, and not before the message arrived.
  ASSERT_EQ(b.ReadLine(), "in-handler");
  b.Kill();
  EXPECT_EQ(a.ReadLine(), "fail");
  EXPECT_EQ(a.Call("iswindow " + hb), "no");
  // Whoever noticed the death removed what the dead process left.
  for (const std::string& name : FilesIn(dir_))
    EXPECT_EQ(name.find("peer-" + std::to_string(bpid)), std::string::npos) << name;
}

TEST_F(CrossProcessTest, ASecondStartIsToldOfTheFirst) {
  PeerProcess& first = Start("quillet");
  EXPECT_EQ(first.Call("prev"), "0");
  // A program with another name sees no earlier copy, although quillet is running: copies are told
  // apart by module name.
  PeerProcess& other = Start("install");
  EXPECT_EQ(other.Call("prev"), "0");
  PeerProcess& second = Start("quillet");
  EXPECT_NE(second.Call("prev"), "0");
  first.Exit();
  second.Exit();
  PeerProcess& third = Start("quillet");
  EXPECT_EQ(third.Call("prev"), "0") << "no copy of quillet is running any more";
  PeerProcess& killed = Start("quillet");
  EXPECT_NE(killed.Call("prev"), "0");
  // Unlike the two that exited above, these get no chance to leave the session, so their slots
  // have to be recognised as dead.
  third.Kill();
  killed.Kill();
  EXPECT_EQ(Start("quillet").Call("prev"), "0") << "dead copies do not count";
}

std::string PostPacket(HWND hwnd, UINT message) {
  // The 1 and the 2 are wParam and lParam, which is why the logs below expect an entry ending in 1
  // and 2.
  session::MessageBody body{hwnd, message, 1, 0, 2};
  return session::EncodePacket(session::PacketKind::Post, 0, session::BodyBytes(body));
}

TEST_F(CrossProcessTest, MalformedAndTruncatedPacketsAreDropped) {
  PeerProcess& b = Start();
  std::string hb = b.Call("window");
  const HWND hwnd = static_cast<HWND>(std::stoi(hb));
  RawClient client(SocketOf(b));
  ASSERT_TRUE(client.connected());

  const std::string good = PostPacket(hwnd, 0x0500);
  // Overwrites one byte of a valid packet so that each case breaks a single header field: the
  // magic starts at offset 0, the version at 4, the kind at 6 and the length at 8.
  auto patched = [&](std::size_t offset, char value) {
    std::string bytes = good;
    bytes[offset] = value;
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty", ""},
      {"shorter than a header", good.substr(0, 5)},
      {"header only", good.substr(0, sizeof(session::PacketHeader))},
      {"truncated body", good.substr(0, good.size() - 3)},
      {"wrong magic", patched(0, 'X')},
      {"wrong version", patched(4, 9)},
      {"unknown kind", patched(6, 99)},
      {"length too long", patched(8, 100)},
      {"length too short", patched(8, 2)},
      {"trailing bytes", good + "xyz"},
      {"oversized", good + std::string(session::kMaxPacket, 'x')},
      {"reply on an incoming connection",
       session::EncodePacket(session::PacketKind::Reply, 1, std::string(8, '\0'))},
      {"window that names nothing", PostPacket(0x1234, 0x0500)},
      {"broadcast handle in a post", PostPacket(0xFFFF, 0x0500)},
  };
  // The bad packets carry message 0x0500 and the good one 0x0501, so a bad one that slipped
  // through would show in the log. All use one connection, so b meets them before the good one.
  for (const Case& c : cases) client.Send(c.bytes);
  // The connection still works, and the good packet is the only one delivered.
  client.Send(PostPacket(hwnd, 0x0501));
  b.Write("wait-log " + Msg("P", hb, 0x0501, 1, 2));
  EXPECT_EQ(b.ReadLine(), "found");
  EXPECT_EQ(b.Call("log"), "log:" + Msg("P", hb, 0x0501, 1, 2));
}

TEST_F(CrossProcessTest, AProcessOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a child as another user";
  PeerProcess& b = Start();
  std::string hb = b.Call("window");
  const std::string socketPath = SocketOf(b);
  // Open the way past the folder and the socket's own mode, so that only the
  // check of the peer's credentials stands between the other user and b.
  ASSERT_EQ(chmod(dir_.c_str(), 0711), 0);
  ASSERT_EQ(chmod(socketPath.c_str(), 0666), 0);
  pid_t child = fork();
  if (child == 0) {
    // The group has to go first: once the user id is no longer root's, the process may not change
    // its group.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    RawClient client(socketPath);
    if (!client.connected()) _exit(3);
    client.Send(PostPacket(static_cast<HWND>(std::stoi(hb)), 0x0502));
    char byte;
    pollfd fd{client.fd(), POLLIN, 0};
    // When b neither closes nor answers within 10 s, the child leaves with 4, so a connection kept
    // open fails the test instead of hanging it.
    if (poll(&fd, 1, 10000) != 1) _exit(4);
    ssize_t got = recv(client.fd(), &byte, 1, 0);
    // Both endings count as refusal: 0 is a plain close, and ECONNRESET is a close with the packet
    // still unread. The child leaves through _exit so that it does not run the parent's test
    // cleanup.
    _exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 5);  // closed by b unread
  }
  int status = 0;
  waitpid(child, &status, 0);
  // The mode must be back before the next Start: a folder open to others is refused by the
  // session, and the new peer could not join.
  chmod(dir_.c_str(), 0700);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1-5: see the child's exit codes above";
  EXPECT_EQ(b.Call("log"), "log:");
  // b still serves its own user.
  PeerProcess& a = Start();
  // 1283 is 0x0503, distinct from the 0x0502 of the refused child, so the log tells the two apart.
  EXPECT_EQ(a.Call("post " + hb + " 1283 1 2"), "ok");
  b.Write("wait-log " + Msg("P", hb, 1283, 1, 2));
  EXPECT_EQ(b.ReadLine(), "found");
}

TEST_F(CrossProcessTest, SpyListsTheProcessesAndTheirWindowsAndPlaysInput) {
  PeerProcess& spy = Start("spy");
  PeerProcess& b = Start("progman");
  std::string hb = b.Call("window");
  char expected[128];
  // The fields are separated by real tabs, while the window title contains a backslash followed by
  // a t, so it cannot be taken for a separator. The handle is printed as four hex digits.
  std::snprintf(expected, sizeof expected,
                "progman[W\t0x%04X\t0x0000\tPeerWindow\t0\tpeer\\twindow\t10,20,110,70\t0x10CF0000\t1,]",
                std::stoi(hb));
  EXPECT_EQ(spy.Call("list"), expected);
  EXPECT_EQ(spy.Call("input " + hb + " 1 13"), "ok");
  // No wait is needed before reading the log: the input has to be handled by the time the call
  // returns.
  EXPECT_EQ(b.Call("log"), "log:input:" + hb + ":1:13:0:0;");
  EXPECT_EQ(spy.Call("input 4660 1 13"), "fail");
}

}  // namespace

namespace {

// --- What one process must not be able to do to another -----------------

// A block another process has locked keeps the size it was mapped with:
// cutting its file would end that process at its next touch.
TEST_F(CrossProcessTest, AShrinkOfABlockLockedElsewhereFailsAndAGrowthIsSafe) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  const std::string block = a.Call("mem-alloc " + std::to_string(0x2002) + " 65536");
  ASSERT_NE(block, "0");
  ASSERT_EQ(a.Call("mem-lock " + block), "ok");
  EXPECT_EQ(b.Call("mem-realloc " + block + " 16"), "0") << "a's view would be cut off";
  // Offset 65000 lies far beyond the 16 bytes asked for. Had the file been cut, its page would be
  // gone and this touch would end a with a bus error.
  EXPECT_EQ(a.Call("mem-touch " + block + " 65000"), "ok x");
  EXPECT_EQ(b.Call("mem-realloc " + block + " 131072"), block) << "growing cuts nothing";
  // 65535 is the last byte of the view a mapped before the block grew to twice its size.
  EXPECT_EQ(a.Call("mem-touch " + block + " 65535"), "ok x");
  EXPECT_EQ(b.Call("mem-size " + block), "131072");
  EXPECT_EQ(a.Call("mem-unlock " + block), "ok");
  // The same request that was refused above now succeeds, which shows that the lock held by a was
  // the obstacle.
  EXPECT_EQ(b.Call("mem-realloc " + block + " 16"), block) << "nobody has it mapped now";
  EXPECT_EQ(a.Call("mem-size " + block), "16");
  EXPECT_EQ(a.Call("mem-free " + block), "0");
}

// Reads replies from a raw connection until `count` arrived (or 10 s passed).

// A flood of sent messages while the window thread is busy: they wait in
// the sender's socket, which bounds them: once it is full the sender is
// refused at once (a write that would block), and what was taken is all
// answered, in order, nothing lost. The connection stays usable.
TEST_F(CrossProcessTest, AFloodOfSentMessagesIsBoundedPerSender) {
  PeerProcess& b = Start();
  const HWND hwnd = static_cast<HWND>(std::stoi(b.Call("window")));
  RawClient client(SocketOf(b));
  ASSERT_TRUE(client.connected());
  // The command answers twice: "busy" at once, and "ok" when the window thread is free again,
  // which is read further down. The flood has to fall between the two.
  ASSERT_EQ(b.Call("busy 1500"), "busy");
  constexpr int kFlood = 100000;
  // Request i carries i as lParam and i + 1 as its number, and kEcho answers i + 1. Taking one
  // from a result therefore gives back i, which the order check relies on.
  auto request = [&](int i) {
    session::MessageBody body{hwnd, kEcho, 0, 0, i};
    const std::string bytes = session::EncodePacket(session::PacketKind::Send, static_cast<std::uint32_t>(i + 1),
                                                    session::BodyBytes(body));
    // MSG_DONTWAIT turns a full socket into an error at once instead of a wait, and MSG_NOSIGNAL
    // turns a closed one into an error instead of a signal.
    return send(client.fd(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
           static_cast<ssize_t>(bytes.size());
  };
  int taken = 0;
  while (taken < kFlood && request(taken)) ++taken;
  EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK) << "refused for another reason: " << std::strerror(errno);
  // The limit ends the loop if nothing is refused, so unbounded queueing shows as a failed check
  // and not as an endless test.
  EXPECT_LT(taken, kFlood) << "nothing was refused: what waits grows without bound";
  EXPECT_GT(taken, 0);
  EXPECT_EQ(b.ReadLine(), "ok");
  auto replies = ReadReplies(client.fd(), static_cast<std::size_t>(taken));
  ASSERT_EQ(replies.size(), static_cast<std::size_t>(taken)) << "every request taken gets an answer";
  for (int i = 0; i < taken; ++i) {
    EXPECT_TRUE(replies[static_cast<std::size_t>(i)].ok);
    EXPECT_EQ(replies[static_cast<std::size_t>(i)].result - 1, i) << "answered in order";
  }
  // Uses the next unused number, since the request refused earlier was not counted in taken.
  ASSERT_TRUE(request(taken)) << "the connection still works";
  auto last = ReadReplies(client.fd(), 1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].result - 1, taken);
}

// The same for posted messages between two peers: while the receiver's
// window thread is busy, PostRemote is refused once the socket is full, and
// every message that was taken arrives afterwards, in the order posted.
TEST_F(CrossProcessTest, AFloodOfPostedMessagesIsBoundedAndArrivesWholeInOrder) {
  PeerProcess& a = Start();
  PeerProcess& b = Start();
  const std::string hb = b.Call("window");
  constexpr int kMessage = 0x0500;
  ASSERT_EQ(b.Call("busy 1000"), "busy");
  const std::string flooded = a.Call("flood " + hb + " " + std::to_string(kMessage));
  ASSERT_EQ(flooded.rfind("flooded ", 0), 0u) << flooded;
  // Skips the eight characters of "flooded " to reach the number of posts that were accepted.
  const long taken = std::stol(flooded.substr(8));
  EXPECT_GT(taken, 0);
  EXPECT_LT(taken, 1000000) << "never refused: what waits grows without bound";
  EXPECT_EQ(b.ReadLine(), "ok");
  std::string expected;
  // The posts are numbered from 0 in lParam. Comparing the whole log with this text catches a
  // message lost, repeated or out of order, which a mere count would not.
  for (long i = 0; i < taken; ++i) expected += Msg("P", hb, kMessage, 0, i);
  // The last accepted post has lParam taken - 1, so once it is logged the whole flood should be
  // there.
  b.Write("wait-log " + Msg("P", hb, kMessage, 0, taken - 1));
  EXPECT_EQ(b.ReadLine(), "found");
  EXPECT_EQ(b.Call("log"), "log:" + expected);
  EXPECT_EQ(a.Call("post " + hb + " 1283 1 2"), "ok") << "taken again once read";
}

// CPU time (user and system, in clock ticks) a process has used so far.
long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string content((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program name stands in parentheses and may itself contain spaces or parentheses, so fields
  // are counted from the last ")". In "42 (a b) S 1" the two characters skipped are ") ", and the
  // first word read is "S", field 3, where the loop starts.
  std::istringstream fields(content.substr(content.rfind(')') + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    // Fields 14 and 15 of the line are the user and the system time in clock ticks.
    if (i == 14) utime = std::stol(field);
    if (i == 15) stime = std::stol(field);
  }
  return utime + stime;
}

// Peers connecting without end cannot take every descriptor of a process,
// and with no descriptor to be had its reader waits instead of spinning.
TEST_F(CrossProcessTest, RunningOutOfDescriptorsNeitherSpinsNorStarvesTheProgram) {
  PeerProcess& b = Start();
  const std::string hb = b.Call("window");
  PeerProcess& c = Start();
  const std::string socketPath = SocketOf(b);
  ASSERT_EQ(b.Call("limit-fds 64"), "ok");
  std::vector<std::unique_ptr<RawClient>> clients;
  // With a limit of 64 descriptors, 56 connections and the 12 files opened next cannot all fit.
  // The files open only if b left some of the connections unaccepted or closed them.
  for (int i = 0; i < 56; ++i) clients.push_back(std::make_unique<RawClient>(socketPath));
  usleep(200 * 1000);  // the reader takes what it will take
  EXPECT_EQ(b.Call("open-files 12"), "ok") << "the peers took the descriptors of b's own files";
  // Closes the connections so that the second half starts without them.
  clients.clear();

  ASSERT_EQ(b.Call("fill-fds"), "held");
  // This connection stays pending, as b has no descriptor to accept it with. The listening socket
  // therefore remains ready, and a reader that simply polled again would spin.
  RawClient waiting(socketPath);
  usleep(100 * 1000);
  const long before = CpuTicks(b.pid());
  usleep(1000 * 1000);
  const long used = CpuTicks(b.pid()) - before;
  // At the usual 100 ticks a second, 30 ticks are 0.3 s of CPU time, whereas a spinning thread
  // would use nearly the full second.
  EXPECT_LT(used, 30) << "ticks of CPU in one second with no descriptor to be had";
  EXPECT_EQ(b.Call("free-fds"), "ok");
  // A send from another process needs b's reader, so the right answer proves that it recovered
  // once descriptors were free.
  EXPECT_EQ(c.Call("send " + hb + " " + std::to_string(kEcho) + " 0 41"), "ok 42");
}

// A process stopped while it holds the session lock: the others' session
// calls fail after a bounded wait, with a message, instead of hanging.
TEST_F(CrossProcessTest, AStoppedHolderOfTheSessionLockFreezesNobody) {
  // Set around the Start because the peer inherits the environment at that moment. Taking it away
  // again keeps the short wait from peers started later.
  setenv("PLATFORM_SESSION_LOCK_WAIT_MS", "300", 1);
  PeerProcess& a = Start();
  unsetenv("PLATFORM_SESSION_LOCK_WAIT_MS");
  const std::string hello = a.Call("atom-add Hello");
  // A flock belongs to the open file, so holding it through this separate open shuts a out just as
  // another process would.
  int held = open((dir_ + "/session.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);  // as a process stopped inside the lock
  EXPECT_EQ(a.Call("atom-add World"), "0");
  // 0 here although the atom exists: without the lock the call fails and leaves the table unread.
  EXPECT_EQ(a.Call("atom-find Hello"), "0");
  // Even a private block needs a handle from the shared numbering, so this allocation depends on
  // the lock too.
  EXPECT_EQ(a.Call("mem-alloc 2 16"), "0");
  // Closing the only descriptor of this open file releases the lock.
  close(held);
  EXPECT_EQ(a.Call("atom-find Hello"), hello) << "works again once the lock is free";
  EXPECT_EQ(a.Call("atom-delete " + hello), "0");
}

}  // namespace
