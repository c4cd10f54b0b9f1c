// One DDE conversation of the shell with one client: a hidden child window
// of the shell's main window whose handle the client talks to. It carries
// out execute requests and acknowledges each (positive or negative, the
// request's block handed back in the high word), answers the requests it
// does not serve (request, advise, unadvise, poke) negatively, and answers
// the client's terminate with its own. Messages from any window other than
// its client are ignored and nothing in them is touched.
#pragma once

#include <functional>
#include <string>

#include "platform/framework/window.h"

// Sent (posted) to the parent when a conversation has ended, so that the
// parent deletes it outside its own message handling.
constexpr UINT WM_CONVERSATION_ENDED = 0x0401;

class DdeConversation : public TWindow {
 public:
  // Carries out an execute text; true when every command succeeded.
  using Executor = std::function<bool(const std::string& text)>;

  DdeConversation(TWindow* parent, HWND client, Executor execute);

  HWND Client() const { return client_; }
  bool Ended() const { return ended_; }
  // Ends the conversation from the shell's side (the shell is closing).
  void Terminate();

 protected:
  void WMDdeExecute(TMessage& msg);
  void WMDdeTerminate(TMessage& msg);
  void WMDdeNotServed(TMessage& msg);

 private:
  void End();

  HWND client_;
  Executor execute_;
  bool ended_ = false;

  DECLARE_MESSAGE_TABLE(DdeConversation)
};
