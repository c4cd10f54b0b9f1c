// Messages between the processes of a session. Each process listens on its
// socket "peer-<pid>.sock"; a reader thread takes what arrives: posted
// messages go straight to the window layer's queue, sent messages wait in a
// list that the window thread works off (HandleIncomingSends), answering each
// on the connection it came by. A sender waits on its connection for the
// reply while it works off that same list, so that A sending to B can handle
// B sending back to A.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/kernel/types.h"
#include "platform/session/packet.h"

namespace session {

// This process's windows, as the session reaches them. Installed by the
// window-manager link (session_windows.cpp) or by a test.
struct LocalWindows {
  // Any thread: queue a posted message (hwnd may be HWND_BROADCAST: every
  // top-level window of this process) and wake the window thread.
  void (*queuePosted)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // Window thread: a sent message (hwnd may be HWND_BROADCAST, result 0).
  LRESULT (*deliverSent)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // Any thread: wake the window thread's wait.
  void (*wake)() = nullptr;
  // Window thread: WM_SETTEXT or WM_GETTEXT from another process, with the
  // text copied in (`text` holds it) or to be copied back (put into `text`).
  LRESULT (*deliverSentText)(HWND hwnd, UINT message, WPARAM wParam, std::string& text) = nullptr;
  // Window thread: the report of this process's windows (window_report.h).
  std::string (*describeWindows)() = nullptr;
  // Window thread: play one input event into a window of this process.
  bool (*playInput)(const InputBody& input) = nullptr;
};

// Joins the session if needed, listens on this process's socket and starts
// the reader thread. False when the session is unavailable.
bool StartMessaging(const LocalWindows& windows);
void StopMessaging();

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
void HandleIncomingSends();

// For spy: the other live processes, their module names, their windows.
struct PeerProcess {
  pid_t pid = 0;
  std::string module;
};
std::vector<PeerProcess> ListPeerProcesses();
// The window report of one process (false when it is gone, not listening,
// or its window thread has not answered within 5 s).
bool DescribeWindowsOf(pid_t pid, std::string* report);
// The process owning a window of the session, 0 when none.
pid_t WindowOwner(HWND hwnd);
// Plays an input event into a window of another process (false as above).
bool PlayInputRemote(const InputBody& input);

}  // namespace session
