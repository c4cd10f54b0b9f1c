// Messages between the processes of a session. Each process listens on its
// socket "peer-<pid>.sock". No thread of its own reads it: the window
// thread waits on one descriptor (IncomingDescriptor: an epoll set of the
// listening socket and every accepted connection) beside its other input,
// and HandleIncomingSends, without blocking, accepts connections, queues
// posted messages and answers sent ones at once, on the connection each
// came by. A sender waits on its connection for the reply and on that
// descriptor, answering meanwhile what others send, so that A sending to B
// can handle B sending back to A.
//
// What waits for the window thread waits in the kernel: while it is busy,
// posted messages and requests stay in the sockets. Writes never block, so
// a sender whose socket to a busy process is full has its PostRemote (or
// SendRemote) fail at once. Posted messages taken but not yet handled are
// bounded per sending process and in all (kPostsWaitingPerSender,
// kPostsWaitingInAll): beyond, a sender's connections are not read until
// the queue has room, its socket fills and its PostRemote fails.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/session/packet.h"

namespace session {

// This process's windows, as the session reaches them. Installed by the
// window-manager link (session_windows.cpp) or by a test.
struct LocalWindows {
  // Window thread: queue a posted message (hwnd may be HWND_BROADCAST:
  // every top-level window of this process) from the process `sender`.
  void (*queuePosted)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, pid_t sender) = nullptr;
  // Window thread: how many messages queued by queuePosted wait still,
  // from `sender` (0: from every process; a broadcast counts once per
  // copy). Without it nothing is counted and nothing is bounded.
  std::size_t (*postsWaiting)(pid_t sender) = nullptr;
  // Window thread: a sent message (hwnd may be HWND_BROADCAST, result 0).
  LRESULT (*deliverSent)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // Window thread: WM_SETTEXT or WM_GETTEXT from another process, with the
  // text copied in (`text` holds it) or to be copied back (put into `text`).
  LRESULT (*deliverSentText)(HWND hwnd, UINT message, WPARAM wParam, std::string& text) = nullptr;
  // Window thread: the report of this process's windows (window_report.h).
  std::string (*describeWindows)() = nullptr;
  // Window thread: play one input event into a window of this process.
  bool (*playInput)(const InputBody& input) = nullptr;
};

// Joins the session if needed and listens on this process's socket. False
// when the session is unavailable. Everything below runs on the window
// thread.
bool StartMessaging(const LocalWindows& windows);
void StopMessaging();
// Readable while another process has something for this one: the window
// thread's wait watches it and then calls HandleIncomingSends. -1 when
// messaging is not started.
int IncomingDescriptor();

// The hooks of the window manager (see platform/user/remote_windows.h).
HWND AllocateWindowHandle();
void ReleaseWindowHandle(HWND hwnd);
bool IsRemoteWindow(HWND hwnd);
bool PostRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Messages whose lParam is a pointer (pointer_messages.h) are refused here,
// except WM_GETTEXT, whose text is then dropped; SendRemoteText carries the
// text of WM_SETTEXT and WM_GETTEXT.
bool SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// `textIn` is the text of WM_SETTEXT; `textOut` receives that of WM_GETTEXT.
bool SendRemoteText(HWND hwnd, UINT message, WPARAM wParam, const std::string* textIn,
                    std::string* textOut, LRESULT* result);
void BroadcastRemote(bool sent, UINT message, WPARAM wParam, LPARAM lParam);
// Takes, without blocking, what waits on IncomingDescriptor (at most a few
// dozen packets; the descriptor stays readable for the rest): new
// connections, posted messages (queuePosted), requests (answered now).
// Connections left unread while the posted queue was full are read again
// here once it has room: the window layer calls it after taking posted
// messages, even when the descriptor is not readable.
void HandleIncomingSends();

// What one process may have waiting in another's posted queue, and all
// processes together.
constexpr std::size_t kPostsWaitingPerSender = 256;
constexpr std::size_t kPostsWaitingInAll = 2048;
// Sent messages answered inside one another (a window procedure that runs
// a modal loop while answering, whose loop answers the next): a request
// beyond this depth is refused at once (its sender's call fails).
constexpr int kMaxNestedAnswers = 16;
// Connections one process may hold to another at once; more are closed
// as soon as they are accepted. All the processes of the user together
// hold at most a quarter of the receiver's descriptors (256 at most): a
// new connection beyond that takes the place of an idle one (one that has
// sent nothing, oldest first, else the one heard from least recently),
// whose sender connects afresh when it next writes; nothing it wrote is
// lost. A process that cannot connect because every connection of the
// receiver is in use and its backlog is full says so on stderr.
constexpr std::size_t kConnectionsPerPeer = 8;

// A reply that comes as a posted message (a DDE acknowledgement) is waited
// for under the rule of a sent message: a process that leaves what this one
// posted to it unread, and reads nothing of it, for AnswerPatience() is
// stopped or hung; one that has read it is answering. Call
// PostLeftUnread now and then while waiting, with the same `wait`: true
// (and one line on stderr naming the process and `message`) once the
// owner of `hwnd` has left it unread so long.
struct PostedWait {
  bool started = false;
  long unread = -1;
  std::chrono::steady_clock::time_point progress;
};
bool PostLeftUnread(HWND hwnd, UINT message, PostedWait& wait);

// For spy: the other live processes, their module names, their windows.
struct PeerProcess {
  pid_t pid = 0;
  std::string module;
};
std::vector<PeerProcess> ListPeerProcesses();
// The window report of one process, in as many replies as it takes (false
// when it is gone, not listening, or its window thread has not answered
// within 5 s).
bool DescribeWindowsOf(pid_t pid, std::string* report);
// The process owning a window of the session, 0 when none.
pid_t WindowOwner(HWND hwnd);
// Plays an input event into a window of another process (false as above).
bool PlayInputRemote(const InputBody& input);

}  // namespace session
