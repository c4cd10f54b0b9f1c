// The seam between the window manager and the session layer, through which
// windows of other processes of the same session are reached. The window
// manager works alone (every handle local) until the session layer installs
// its hooks; it never includes a session header itself.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

struct RemoteWindowHooks {
  // A session-unique handle for a new window, or 0 to let the window manager
  // number it locally. Released again when the window is gone.
  HWND (*allocateHandle)() = nullptr;
  void (*releaseHandle)(HWND hwnd) = nullptr;

  // True when `hwnd` names a live window of another process of the session.
  bool (*isRemoteWindow)(HWND hwnd) = nullptr;

  // Queue a message for a window of another process. False when the window
  // or its process is gone.
  bool (*post)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;

  // Send to a window of another process and wait for its answer, meanwhile
  // handling the messages other processes send to this one. False (and no
  // result) when the window or its process is gone, or dies while we wait.
  bool (*send)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = nullptr;

  // HWND_BROADCAST to the top-level windows of every other process. A sent
  // broadcast returns once every one of them has handled it.
  void (*broadcast)(bool sent, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;

  // Handle, on the calling (window) thread, what other processes have sent
  // to our windows: sent messages are answered, posted ones queued
  // (QueuePostedFromRemote). Never blocks. The message loop calls this
  // before it looks at its own queue when the descriptor below was found
  // readable, and now and then while it is too busy to wait.
  void (*handleIncomingSends)() = nullptr;

  // The descriptor that is readable while other processes have something
  // for this one (-1: none). The message loop's wait watches it.
  int (*incomingDescriptor)() = nullptr;
};

// Installs the hooks (nullptr removes them).
void SetRemoteWindowHooks(const RemoteWindowHooks* hooks);

// Called by the session layer on the window thread (from
// handleIncomingSends): a message another process posted to one of our
// windows, or to HWND_BROADCAST (then it is queued for every local
// top-level window, and goes to no other process). Queued like a local
// PostMessage; `sender` is the process that posted it.
void QueuePostedFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, int sender);

// How many messages of `sender` (0: of every process) queued by
// QueuePostedFromRemote wait still, a broadcast once per copy. The session
// reads no more posted messages of a process while this is at its bound.
std::size_t PostedFromRemoteWaiting(int sender);

// Called by the session layer on the window thread (from handleIncomingSends):
// a message another process sent to one of our windows, or to HWND_BROADCAST
// (then every local top-level window gets it and the result is 0). Its
// lParam, a number from another process, never resolves as a pointer here.
LRESULT DeliverSentFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// As DeliverSentFromRemote, for a message whose pointer the session has
// copied into this process: `lParam` is then a token of this process.
LRESULT DeliverCopiedFromRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

