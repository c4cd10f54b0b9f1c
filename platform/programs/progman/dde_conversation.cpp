#include "platform/programs/progman/dde_conversation.h"

#include <cstring>

#include "platform/session/global_memory.h"
#include "platform/user/messages.h"

namespace {

constexpr WORD kAckPositive = 0x8000;  // fAck

// The NUL-terminated text of a command block; false when the block cannot
// be read or holds no NUL within its size.
bool ReadCommandBlock(HGLOBAL block, std::string& text) {
  const DWORD size = GlobalSize(block);
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  if (!bytes) return false;
  const void* end = std::memchr(bytes, '\0', size);
  if (end) text.assign(bytes, static_cast<const char*>(end));
  GlobalUnlock(block);
  return end != nullptr;
}

}  // namespace

BEGIN_MESSAGE_TABLE(DdeConversation, TWindow)
  ON_MESSAGE(WM_DDE_EXECUTE, WMDdeExecute)
  ON_MESSAGE(WM_DDE_TERMINATE, WMDdeTerminate)
  ON_MESSAGE(WM_DDE_REQUEST, WMDdeNotServed)
  ON_MESSAGE(WM_DDE_ADVISE, WMDdeNotServed)
  ON_MESSAGE(WM_DDE_UNADVISE, WMDdeNotServed)
  ON_MESSAGE(WM_DDE_POKE, WMDdeNotServed)
END_MESSAGE_TABLE

DdeConversation::DdeConversation(TWindow* parent, HWND client, Executor execute)
    : TWindow(parent, "DDE conversation"), client_(client), execute_(std::move(execute)) {
  Attr.Style = WS_CHILD;  // never shown
}

void DdeConversation::WMDdeExecute(TMessage& msg) {
  if (ended_ || msg.WParam != client_) return;
  const HGLOBAL block = msg.LParamHi();
  std::string text;
  const bool ok = ReadCommandBlock(block, text) && execute_(text);
  // The block goes back to the client with the acknowledgement; when the
  // client is gone, nobody else would free it.
  if (!PostMessage(client_, WM_DDE_ACK, HWindow, MAKELPARAM(ok ? kAckPositive : 0, block))) GlobalFree(block);
}

void DdeConversation::WMDdeNotServed(TMessage& msg) {
  if (ended_ || msg.WParam != client_) return;
  // The item atom goes back in the high word; the client frees its data.
  PostMessage(client_, WM_DDE_ACK, HWindow, MAKELPARAM(0, msg.LParamHi()));
}

void DdeConversation::WMDdeTerminate(TMessage& msg) {
  if (msg.WParam != client_) return;
  if (!ended_) PostMessage(client_, WM_DDE_TERMINATE, HWindow, 0);
  End();
}

void DdeConversation::Terminate() {
  if (ended_) return;
  PostMessage(client_, WM_DDE_TERMINATE, HWindow, 0);
  End();
}

void DdeConversation::End() {
  ended_ = true;
  if (Parent && Parent->HWindow) PostMessage(Parent->HWindow, WM_CONVERSATION_ENDED, 0, 0);
}
