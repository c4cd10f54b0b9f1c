/*
 * Runs the client side of a DDE exchange with Program Manager, from finding a server to the box
 * that ends the installer. Start broadcasts for a server, SendGroupCommand posts it one execute
 * command, and the window's handlers pass acknowledgements, terminates and timer ticks back in.
 * PendingRequest ties these together: it names the request awaiting an answer, and OnAck chooses
 * its handler by it. Start has to come first, since without a ServerWindow no command is sent.
 */
#include "installer/progman_conversation.h"

#include <algorithm>
#include <cstring>

#include "installer/group_command.h"
#include "installer/install_texts.h"
#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/user/constants.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace {

constexpr char kProgman[] = "progman";
// The smallest command block; a longer command gets its length plus one.
constexpr DWORD kMinimumCommandBlock = 200;
// The status bit of a positive acknowledgement.
constexpr WORD kDdeAckPositive = 0x8000;
// How often the command awaiting its answer is looked at.
constexpr UINT kCommandWatchMs = 100;

WORD Lo(LPARAM lParam) { return LOWORD(static_cast<DWORD>(lParam)); }
WORD Hi(LPARAM lParam) { return HIWORD(static_cast<DWORD>(lParam)); }

}  // namespace

void ProgmanConversation::Start(HWND client) {
  client_ = client;
  ServerWindow = 0;
  // Set before the broadcast because the acknowledgements arrive inside SendMessage, and OnAck
  // drops them when nothing is pending.
  PendingRequest = WM_DDE_INITIATE;
  const ATOM application = GlobalAddAtom(kProgman);
  const ATOM topic = GlobalAddAtom(kProgman);
  // Every server answers with a sent acknowledgement before this returns.
  SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, client_, MAKELPARAM(application, topic));
  GlobalDeleteAtom(application);
  GlobalDeleteAtom(topic);
  PendingRequest = 0;
  if (ServerWindow == 0) {
    MessageBox(client_, install_texts::kNoProgramManager, install_texts::kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
    PostQuitMessage(0);
  }
}

void ProgmanConversation::SendGroupCommand(const std::string& groupText, const std::string& programPath) {
  // One command at a time: a further press of Install while the answer is awaited sends nothing.
  if (ServerWindow == 0 || PendingRequest != 0) return;
  const std::string command = GroupCommand(groupText, programPath);
  // The extra byte holds the terminating NUL: 150 characters get 200 bytes, 250 get 251.
  const DWORD size = std::max<DWORD>(kMinimumCommandBlock, static_cast<DWORD>(command.size() + 1));
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return;
  char* text = static_cast<char*>(GlobalLock(block));
  if (!text) {
    GlobalFree(block);
    return;
  }
  std::memcpy(text, command.c_str(), command.size() + 1);
  GlobalUnlock(block);
  if (PostMessage(ServerWindow, WM_DDE_EXECUTE, client_, MAKELPARAM(0, block))) {
    PendingRequest = WM_DDE_EXECUTE;
    CommandBlock = block;
    commandWait_ = {};
    SetTimer(client_, kCommandWatchTimer, kCommandWatchMs, nullptr);
  } else {
    // The post failed, so no acknowledgement will return the block and it is freed here.
    GlobalFree(block);
  }
}

void ProgmanConversation::ForgetCommand() {
  KillTimer(client_, kCommandWatchTimer);
  if (CommandBlock) GlobalFree(CommandBlock);
  CommandBlock = 0;
  PendingRequest = 0;
}

void ProgmanConversation::OnTimer(WPARAM id) {
  if (id != kCommandWatchTimer) return;
  if (PendingRequest != WM_DDE_EXECUTE || ServerWindow == 0) {
    // Answered, or the server ended the conversation (its terminate was handled).
    KillTimer(client_, kCommandWatchTimer);
    return;
  }
  const bool gone = !IsWindow(ServerWindow);
  if (!gone && !session::PostLeftUnread(ServerWindow, WM_DDE_EXECUTE, commandWait_)) return;
  // Comes before the box, whose own message loop would otherwise deliver further ticks and open it
  // again.
  ForgetCommand();
  MessageBox(client_, install_texts::kNoProgramManager, install_texts::kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
  PostQuitMessage(0);
}

void ProgmanConversation::End() {
  const HWND server = ServerWindow;
  // Cleared before the post, so that a second End, from the destructor after WM_DESTROY, sends no
  // second terminate.
  ServerWindow = 0;
  if (server && IsWindow(server)) PostMessage(server, WM_DDE_TERMINATE, client_, 0);
}

void ProgmanConversation::OnAck(WPARAM sender, LPARAM lParam) {
  if (PendingRequest == WM_DDE_INITIATE)
    OnInitiateAck(sender, lParam);
  else if (PendingRequest == WM_DDE_EXECUTE)
    OnExecuteAck(sender, lParam);
  // Nothing pending: not ours to answer or to free.
}

void ProgmanConversation::OnInitiateAck(WPARAM sender, LPARAM lParam) {
  if (ServerWindow == 0)
    ServerWindow = sender;
  else
    PostMessage(sender, WM_DDE_TERMINATE, client_, 0);  // one server is enough
  // Each acknowledgement brings its own pair of atoms, released even when its server is turned
  // away.
  GlobalDeleteAtom(Lo(lParam));
  GlobalDeleteAtom(Hi(lParam));
}

void ProgmanConversation::OnExecuteAck(WPARAM sender, LPARAM lParam) {
  // Only the chosen server's answer to this very block counts; any other leaves the command
  // pending and its block allocated.
  if (ServerWindow == 0 || sender != ServerWindow || Hi(lParam) != CommandBlock) return;
  ForgetCommand();
  if (Lo(lParam) & kDdeAckPositive)
    MessageBox(client_, install_texts::kInstallationComplete, install_texts::kCompleteCaption, MB_OK);
  else
    MessageBox(client_, install_texts::kGroupNotCreated, install_texts::kErrorCaption, MB_OK | MB_ICONEXCLAMATION);
  PostQuitMessage(0);
}

void ProgmanConversation::OnTerminate(WPARAM sender) {
  // The server's terminate is answered with one of ours, unless End has already cleared
  // ServerWindow.
  if (sender != 0 && sender == ServerWindow) End();
}
