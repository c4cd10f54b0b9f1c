// The installer's side of its DDE conversation with Program Manager
// (application and topic "progman"): opened by a sent initiate broadcast,
// one execute request with the group command, ended by a terminate.
//
//   Start              broadcasts the initiate; the first server to answer
//                      is kept, any other is told to terminate at once; with
//                      none, says so and posts the quit message
//   SendGroupCommand   posts the group command once, in a shared block
//   End                forgets the server and tells it to terminate
//   OnAck, OnTerminate the replies, as the client window receives them
//   OnTimer            the watch on the command while it awaits its answer
//
// The command is waited for as long as Program Manager reads it: once it
// has taken it, its answer may take as long as the work does. A server
// that leaves it unread past the session's answer wait (stopped or hung),
// or is gone, gives the same box as no server at the initiate.
//
// The client window supplies the handle of every message and owns the
// message boxes. A reply counts only from the server of the conversation,
// and the acknowledgement of the command only when it names our block:
// nobody else can end the installation or make us free what is not ours.
#pragma once

#include <string>

#include "platform/kernel/types.h"
#include "platform/session/messaging.h"

class ProgmanConversation {
 public:
  ProgmanConversation() = default;
  ProgmanConversation(const ProgmanConversation&) = delete;
  ProgmanConversation& operator=(const ProgmanConversation&) = delete;

  void Start(HWND client);
  void SendGroupCommand(const std::string& groupText, const std::string& programPath);
  void End();

  void OnAck(WPARAM sender, LPARAM lParam);
  void OnTerminate(WPARAM sender);
  void OnTimer(WPARAM id);

  // The client window's timer that watches the command.
  static constexpr UINT kCommandWatchTimer = 0x2901;

  // The server's window; 0 when there is no conversation.
  HWND ServerWindow = 0;
  // The message awaiting its acknowledgement: 0, WM_DDE_INITIATE during the
  // broadcast, WM_DDE_EXECUTE from the post of the command until its answer.
  UINT PendingRequest = 0;
  // The block of the command awaiting its acknowledgement, 0 for none.
  HGLOBAL CommandBlock = 0;

 private:
  void OnInitiateAck(WPARAM sender, LPARAM lParam);
  void OnExecuteAck(WPARAM sender, LPARAM lParam);
  // Drops the command awaiting its answer (its block freed) and stops the watch.
  void ForgetCommand();

  HWND client_ = 0;
  session::PostedWait commandWait_;
};
