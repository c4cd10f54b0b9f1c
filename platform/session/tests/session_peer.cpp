// A small program for the tests across processes: it joins a session, owns
// a few windows of a minimal window layer of its own, and obeys one command
// per line on standard input, answering each with one line. What its windows
// receive goes into a log that the test reads with "log" / "wait-log".
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/session/messaging.h"
#include "platform/session/session.h"
#include "platform/session/session_shell.h"
#include "platform/session/window_report.h"
#include "platform/user/messages.h"

using namespace session;

namespace {

constexpr HWND kBroadcast = 0xFFFF;
// Test messages in the private range.
constexpr UINT kCallBack = 0x0401;  // handler sends kDouble back to wParam
constexpr UINT kDouble = 0x0402;    // answers lParam * 2
constexpr UINT kBlock = 0x0403;     // handler never returns
constexpr UINT kEcho = 0x0404;      // answers lParam + 1
// A modal loop: the handler answers what others send meanwhile, until
// nothing has come for lParam ms (100 when 0); answers the depth it ran at.
constexpr UINT kNest = 0x0405;
constexpr UINT kSlow = 0x0406;      // sleeps lParam ms, then answers lParam

std::vector<HWND> g_windows;
std::deque<std::vector<LONG>> g_posted;
std::size_t g_mostPosted = 0;          // the most g_posted ever held
std::size_t g_mostPostedByOne = 0;     // the most of one sender it ever held
int g_depth = 0;               // kNest loops running
int g_deepest = 0;
std::string g_log;
std::string g_serverName;  // answers DDE initiates for this application
bool g_initiating = false;
std::vector<HWND> g_servers;

bool g_quiet = false;  // benchmarks: no log

std::map<long, char*> g_lockedBlocks;  // "mem-lock": kept locked until "mem-unlock"
std::vector<int> g_heldFiles;          // "fill-fds": every descriptor to be had

void Log(const std::string& line) {
  if (!g_quiet) g_log += line + ";";
}

std::string AtomText(ATOM atom) {
  char buffer[256] = {};
  GlobalGetAtomName(atom, buffer, sizeof buffer);
  return buffer;
}

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool IsTopLevel(HWND hwnd);

LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND own : g_windows) {
    if (own == hwnd) return Deliver(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (!SendRemote(hwnd, message, wParam, lParam, &result)) return -1;
  return result;
}

LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DDE_INITIATE: {
      if (g_serverName.empty()) return 0;
      std::string app = AtomText(LOWORD(lParam));
      if (strcasecmp(app.c_str(), g_serverName.c_str()) != 0) return 0;
      ATOM a = GlobalAddAtom(g_serverName.c_str());
      ATOM t = GlobalAddAtom(AtomText(HIWORD(lParam)).c_str());
      SendTo(wParam, WM_DDE_ACK, hwnd, MAKELPARAM(a, t));
      Log("acked");
      return 0;
    }
    case WM_DDE_ACK:
      if (!g_initiating) return 0;
      g_servers.push_back(wParam);
      Log("ack:" + AtomText(LOWORD(lParam)) + ":" + AtomText(HIWORD(lParam)));
      GlobalDeleteAtom(LOWORD(lParam));
      GlobalDeleteAtom(HIWORD(lParam));
      return 0;
    case kCallBack:
      return SendTo(wParam, kDouble, hwnd, lParam) + 1;
    case kDouble:
      return lParam * 2;
    case kBlock:
      std::printf("in-handler\n");
      std::fflush(stdout);
      for (;;) pause();
    case kEcho:
      return lParam + 1;
    case kNest: {
      const int depth = ++g_depth;
      g_deepest = std::max(g_deepest, depth);
      for (;;) {
        pollfd incoming{IncomingDescriptor(), POLLIN, 0};
        if (poll(&incoming, 1, lParam > 0 ? lParam : 100) <= 0) break;
        HandleIncomingSends();
      }
      --g_depth;
      return depth;
    }
    case kSlow:
      usleep(static_cast<useconds_t>(lParam) * 1000);
      return lParam;
    default:
      return 0;
  }
}

LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == kBroadcast) {
    for (HWND own : g_windows) {
      if (IsTopLevel(own)) Deliver(own, message, wParam, lParam);
    }
    return 0;
  }
  if (!g_quiet) {  // benchmarks: not even the line
    std::ostringstream line;
    line << "S:" << hwnd << ":" << message << ":" << wParam << ":" << lParam;
    Log(line.str());
  }
  return WindowProc(hwnd, message, wParam, lParam);
}

std::size_t PostsWaiting(pid_t sender);

void QueuePosted(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, pid_t sender) {
  g_posted.push_back({hwnd, message, wParam, lParam, sender});
  g_mostPosted = std::max(g_mostPosted, g_posted.size());
  if (sender != 0) g_mostPostedByOne = std::max(g_mostPostedByOne, PostsWaiting(sender));
}

std::size_t PostsWaiting(pid_t sender) {
  if (sender == 0) return g_posted.size();
  return static_cast<std::size_t>(
      std::count_if(g_posted.begin(), g_posted.end(), [sender](const auto& m) { return m[4] == sender; }));
}

std::vector<WindowRecord> g_listBoxes;  // children of the first window
std::size_t g_titleLength = 0;          // "title-length": longer titles, padded with '.'
std::vector<HWND> g_closeOnEnter;       // "close-on-enter": gone at an ENTER key-down, as a dialog

bool IsTopLevel(HWND hwnd) {
  for (const WindowRecord& box : g_listBoxes) {
    if (box.hwnd == hwnd) return false;
  }
  return true;
}

std::string Describe() {
  std::vector<WindowRecord> records;
  for (HWND own : g_windows) {
    if (!IsTopLevel(own)) continue;
    WindowRecord w;
    w.hwnd = own;
    w.className = "PeerWindow";
    w.title = "peer\twindow";
    if (w.title.size() < g_titleLength) w.title.resize(g_titleLength, '.');
    w.rect = {10, 20, 110, 70};
    w.style = 0x10CF0000;
    w.visible = true;
    records.push_back(w);
    for (const WindowRecord& box : g_listBoxes) {
      if (box.parent == own) records.push_back(box);
    }
  }
  return EncodeWindowReport(records);
}

bool PlayInput(const InputBody& input) {
  Log("input:" + std::to_string(input.hwnd) + ":" + std::to_string(input.kind) + ":" +
      std::to_string(input.code) + ":" + std::to_string(input.x) + ":" + std::to_string(input.y));
  constexpr std::uint16_t kEnter = 13;
  if (input.kind == static_cast<std::uint16_t>(InputKind::KeyDown) && input.code == kEnter &&
      std::erase(g_closeOnEnter, input.hwnd)) {
    ReleaseWindowHandle(input.hwnd);
    std::erase(g_windows, input.hwnd);
  }
  return true;
}

// Logs the posted messages taken so far (by HandleIncomingSends, here or
// in the wait of a send).
void LogPosted() {
  while (!g_posted.empty()) {
    const std::vector<LONG> m = g_posted.front();
    g_posted.pop_front();
    for (HWND own : g_windows) {
      if (g_quiet || (m[0] == kBroadcast ? !IsTopLevel(own) : m[0] != own)) continue;
      std::ostringstream line;
      line << "P:" << own << ":" << m[1] << ":" << m[2] << ":" << m[3];
      Log(line.str());
    }
  }
}

std::string Run(const std::string& command) {
  std::istringstream in(command);
  std::string verb;
  in >> verb;
  long a = 0, b = 0, c = 0, d = 0;
  std::string text;
  if (verb == "window") {
    HWND h = AllocateWindowHandle();
    g_windows.push_back(h);
    return std::to_string(h);
  }
  if (verb == "listbox") {  // listbox row|row|...: a list box in the first window
    WindowRecord box;
    box.hwnd = AllocateWindowHandle();
    box.parent = g_windows.at(0);
    box.className = "ListBox";
    box.id = 101;
    box.rect = {12, 40, 108, 68};
    box.style = 0x50000000;
    std::string rows;
    std::getline(in, rows);
    std::size_t start = rows.empty() ? std::string::npos : 1;  // after the blank
    while (start != std::string::npos) {
      std::size_t bar = rows.find('|', start);
      box.rows.push_back(rows.substr(start, bar == std::string::npos ? bar : bar - start));
      start = bar == std::string::npos ? bar : bar + 1;
    }
    g_windows.push_back(box.hwnd);
    g_listBoxes.push_back(box);
    return std::to_string(box.hwnd);
  }
  if (verb == "close-window") {
    in >> a;
    ReleaseWindowHandle(static_cast<HWND>(a));
    std::erase(g_windows, static_cast<HWND>(a));
    return "ok";
  }
  if (verb == "windows") {  // windows <count>: more top-level windows
    in >> a;
    for (long i = 0; i < a; ++i) g_windows.push_back(AllocateWindowHandle());
    return "ok";
  }
  if (verb == "title-length") {
    in >> a;
    g_titleLength = static_cast<std::size_t>(a);
    return "ok";
  }
  if (verb == "close-on-enter") {
    in >> a;
    g_closeOnEnter.push_back(static_cast<HWND>(a));
    return "ok";
  }
  if (verb == "most-posted") return std::to_string(g_mostPosted);
  // Per sender: others' messages (a late notice of a peer that joined)
  // may wait beside a flood.
  if (verb == "most-posted-by-one") return std::to_string(g_mostPostedByOne);
  if (verb == "deepest") return std::to_string(g_deepest);
  if (verb == "stderr") {  // stderr <file>: what the session reports goes there
    in >> text;
    if (!std::freopen(text.c_str(), "w", stderr)) return "fail";
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    return "ok";
  }
  if (verb == "quiet") {
    g_quiet = true;
    return "ok";
  }
  if (verb == "prev") return std::to_string(GetPreviousInstance());
  if (verb == "become-shell") return RegisterSessionShell() ? "ok" : "refused";
  if (verb == "has-shell") return SessionHasShell() ? "yes" : "no";
  if (verb == "ensure-shell") {  // what a broadcast initiate does first
    EnsureSessionShell();
    return "done";
  }
  if (verb == "serve") {
    in >> g_serverName;
    return "ok";
  }
  if (verb == "post") {
    in >> a >> b >> c >> d;
    return PostRemote(a, b, c, d) ? "ok" : "fail";
  }
  if (verb == "send") {
    in >> a >> b >> c >> d;
    LRESULT result = 0;
    return SendRemote(a, b, c, d, &result) ? "ok " + std::to_string(result) : "fail";
  }
  if (verb == "flood") {  // flood hwnd message: posts lParam 0, 1, ... until refused
    in >> a >> b;
    constexpr long kGiveUp = 1000000;  // far beyond any socket buffer
    long accepted = 0;
    while (accepted < kGiveUp && PostRemote(a, b, 0, accepted)) ++accepted;
    return "flooded " + std::to_string(accepted);
  }
  if (verb == "bpost" || verb == "bsend") {
    in >> b >> c >> d;
    BroadcastRemote(verb == "bsend", b, c, d);
    return "done";
  }
  if (verb == "initiate") {
    std::string app, topic;
    in >> app >> topic;
    ATOM a1 = GlobalAddAtom(app.c_str());
    ATOM a2 = GlobalAddAtom(topic.c_str());
    g_servers.clear();
    g_initiating = true;
    BroadcastRemote(true, WM_DDE_INITIATE, g_windows.at(0), MAKELPARAM(a1, a2));
    g_initiating = false;
    GlobalDeleteAtom(a1);
    GlobalDeleteAtom(a2);
    std::string answer = "servers " + std::to_string(g_servers.size());
    for (HWND s : g_servers) answer += " " + std::to_string(s);
    return answer;
  }
  if (verb == "iswindow") {
    in >> a;
    return IsRemoteWindow(a) ? "yes" : "no";
  }
  if (verb == "atom-add") {
    in >> text;
    return std::to_string(GlobalAddAtom(text.c_str()));
  }
  if (verb == "atom-find") {
    in >> text;
    return std::to_string(GlobalFindAtom(text.c_str()));
  }
  if (verb == "atom-name") {
    in >> a;
    return "name:" + AtomText(a);
  }
  if (verb == "atom-delete") {
    in >> a;
    return std::to_string(GlobalDeleteAtom(a));
  }
  if (verb == "mem-alloc") {
    in >> a >> b;
    return std::to_string(GlobalAlloc(a, b));
  }
  if (verb == "mem-write") {
    in >> a >> text;
    auto* p = static_cast<char*>(GlobalLock(a));
    if (!p) return "fail";
    std::snprintf(p, GlobalSize(a), "%s", text.c_str());
    GlobalUnlock(a);
    return "ok";
  }
  if (verb == "mem-read") {
    in >> a;
    auto* p = static_cast<char*>(GlobalLock(a));
    if (!p) return "fail";
    std::string content(p, strnlen(p, GlobalSize(a)));
    GlobalUnlock(a);
    return "text:" + content;
  }
  if (verb == "mem-lock") {
    in >> a;
    g_lockedBlocks[a] = static_cast<char*>(GlobalLock(a));
    return g_lockedBlocks[a] ? "ok" : "fail";
  }
  if (verb == "mem-touch") {  // writes and reads the byte at an offset of a locked block
    in >> a >> b;
    volatile char* p = g_lockedBlocks[a];
    if (!p) return "fail";
    p[b] = 'x';
    return std::string("ok ") + p[b];
  }
  if (verb == "mem-unlock") {
    in >> a;
    GlobalUnlock(a);
    g_lockedBlocks.erase(a);
    return "ok";
  }
  if (verb == "mem-realloc") {
    in >> a >> b;
    return std::to_string(GlobalReAlloc(a, b, 0));
  }
  if (verb == "busy") {  // the window thread does not look at its list meanwhile
    in >> a;
    std::printf("busy\n");
    std::fflush(stdout);
    usleep(static_cast<useconds_t>(a) * 1000);
    return "ok";
  }
  if (verb == "limit-fds") {
    in >> a;
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(a);
    return setrlimit(RLIMIT_NOFILE, &limit) == 0 ? "ok" : "fail";
  }
  if (verb == "open-files") {  // this program's own file operations still work
    in >> a;
    std::vector<int> opened;
    for (long i = 0; i < a; ++i) {
      int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (fd >= 0) opened.push_back(fd);
    }
    for (int fd : opened) close(fd);
    return static_cast<long>(opened.size()) == a ? "ok" : "fail " + std::to_string(opened.size());
  }
  if (verb == "fill-fds") {
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) g_heldFiles.push_back(fd);
    return "held";
  }
  if (verb == "free-fds") {
    for (int fd : g_heldFiles) close(fd);
    g_heldFiles.clear();
    return "ok";
  }
  if (verb == "mem-size") {
    in >> a;
    return std::to_string(GlobalSize(a));
  }
  if (verb == "mem-free") {
    in >> a;
    return std::to_string(GlobalFree(a));
  }
  if (verb == "list") {
    std::string answer;
    for (const PeerProcess& p : ListPeerProcesses()) {
      std::string report;
      DescribeWindowsOf(p.pid, &report);
      for (char& ch : report) {
        if (ch == '\n') ch = ',';
      }
      answer += p.module + "[" + report + "]";
    }
    return answer;
  }
  if (verb == "input") {
    in >> a >> b >> c;
    InputBody input{static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                    static_cast<std::uint16_t>(c), 0, 0, 0};
    return PlayInputRemote(input) ? "ok" : "fail";
  }
  if (verb == "log") {
    std::string log = g_log;
    g_log.clear();
    return "log:" + log;
  }
  if (verb == "exit") {
    LeaveSession();
    std::printf("bye\n");
    std::fflush(stdout);
    std::exit(0);
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  if (!JoinSession(argc > 1 ? argv[1] : nullptr)) {
    std::printf("no session: %s\n", SessionError().c_str());
    return 1;
  }
  LocalWindows windows;
  windows.queuePosted = QueuePosted;
  windows.postsWaiting = PostsWaiting;
  windows.deliverSent = Deliver;
  windows.describeWindows = Describe;
  windows.playInput = PlayInput;
  if (!StartMessaging(windows)) {
    std::printf("no messaging\n");
    return 1;
  }
  std::printf("ready %d\n", static_cast<int>(getpid()));
  std::fflush(stdout);
  std::string pendingWait;  // "wait-log <text>": answered once the log holds text
  std::string input;
  for (;;) {
    // The loop waits on its commands and on what other processes send.
    pollfd fds[2] = {{0, POLLIN, 0}, {IncomingDescriptor(), POLLIN, 0}};
    poll(fds, 2, -1);
    if (fds[1].revents) {
      HandleIncomingSends();
      LogPosted();
    }
    if (fds[0].revents) {
      char buffer[4096];
      ssize_t n = read(0, buffer, sizeof buffer);
      if (n <= 0) break;  // the test has gone
      input.append(buffer, static_cast<std::size_t>(n));
      std::size_t end;
      while ((end = input.find('\n')) != std::string::npos) {
        std::string line = input.substr(0, end);
        input.erase(0, end + 1);
        if (line.rfind("wait-log ", 0) == 0) {
          pendingWait = line.substr(9);
        } else {
          std::printf("%s\n", Run(line).c_str());
        }
      }
    }
    LogPosted();
    // The posted messages are taken (during a send too): senders left
    // unread while the queue was full may go on.
    HandleIncomingSends();
    LogPosted();
    if (!pendingWait.empty() && g_log.find(pendingWait) != std::string::npos) {
      pendingWait.clear();
      std::printf("found\n");
    }
    std::fflush(stdout);
  }
  LeaveSession();
  return 0;
}
