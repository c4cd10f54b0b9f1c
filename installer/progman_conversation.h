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
//
// The client window supplies the handle of every message and owns the
// message boxes. A reply counts only from the server of the conversation,
// and the acknowledgement of the command only when it names our block:
// nobody else can end the installation or make us free what is not ours.
#pragma once

#include <string>

#include "platform/kernel/types.h"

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

  HWND client_ = 0;
};
