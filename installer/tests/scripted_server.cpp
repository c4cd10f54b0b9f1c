/*
 * Plays the server's side of a DDE conversation: it acknowledges an initiate for Progman, records
 * execute commands and answers them as scripted, and returns a terminate. The window procedure
 * looks up the ScriptedServer by window handle in one shared map, so the object must stay at its
 * address until its window is destroyed. Each step goes into the event log just before the answer
 * leaves, which keeps the log in conversation order.
 */
#include "installer/tests/scripted_server.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/user/messages.h"
#include "platform/user/user.h"

namespace {

constexpr char kClassName[] = "ScriptedProgman";

std::map<HWND, ScriptedServer*>& Servers() {
  static std::map<HWND, ScriptedServer*> servers;
  return servers;
}
// CreateWindow sends messages before it returns the handle. During that call ServerProc binds the
// new handle to this server.
ScriptedServer* creating = nullptr;

// Compares without regard to case. A failed lookup leaves the name empty, which does not match.
bool NamesProgman(ATOM atom) {
  char name[64] = {};
  GlobalGetAtomName(atom, name, sizeof name);
  std::string text = name;
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text == "progman";
}

void Log(const ScriptedServer& server, const char* what) { Events().push_back(server.name + " " + what); }

// Bit 0x8000 marks a positive answer, and the command block's handle travels back in the high
// word.
void PostAck(ScriptedServer& server, WORD status, HGLOBAL block) {
  Log(server, status & 0x8000 ? "-> ACK+" : "-> ACK-");
  PostMessage(server.client, WM_DDE_ACK, server.hwnd, MAKELPARAM(status, block));
}

void Initiate(ScriptedServer& server, WPARAM client, LPARAM lParam) {
  Log(server, "<- INITIATE");
  const DWORD atoms = static_cast<DWORD>(lParam);
  if (!server.answersInitiate || !NamesProgman(LOWORD(atoms)) || !NamesProgman(HIWORD(atoms))) return;
  server.client = client;
  Log(server, "-> ACK");
  // Sent, not posted, so the client knows its server before its own initiate call returns.
  SendMessage(client, WM_DDE_ACK, server.hwnd, MAKELPARAM(GlobalAddAtom("progman"), GlobalAddAtom("progman")));
}

void Execute(ScriptedServer& server, LPARAM lParam) {
  Log(server, "<- EXECUTE");
  const HGLOBAL block = HIWORD(static_cast<DWORD>(lParam));
  server.lastBlock = block;
  server.blockSizes.push_back(GlobalSize(block));
  if (const char* text = static_cast<const char*>(GlobalLock(block))) {
    // The block may be larger than its text. The copy stops at the first null, or at the block's
    // end if there is none.
    server.commands.emplace_back(text, std::find(text, text + GlobalSize(block), '\0'));
    GlobalUnlock(block);
  }
  switch (server.reply) {
    case ExecuteReply::Positive: PostAck(server, 0x8000, block); break;
    case ExecuteReply::Negative: PostAck(server, 0, block); break;
    case ExecuteReply::Twice:
      PostAck(server, 0x8000, block);
      PostAck(server, 0x8000, block);
      break;
    case ExecuteReply::Never: break;
  }
}

void Terminate(ScriptedServer& server, WPARAM client) {
  Log(server, "<- TERMINATE");
  if (server.terminated) return;  // the answer to our own terminate
  server.terminated = true;
  Log(server, "-> TERMINATE");
  PostMessage(client, WM_DDE_TERMINATE, server.hwnd, 0);
}

LRESULT ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto it = Servers().find(hwnd);
  ScriptedServer* server = it != Servers().end() ? it->second : nullptr;
  if (!server && creating) {
    server = creating;
    server->hwnd = hwnd;
    Servers()[hwnd] = server;
  }
  if (server) {
    switch (message) {
      case WM_DDE_INITIATE: Initiate(*server, wParam, lParam); return 0;
      case WM_DDE_EXECUTE: Execute(*server, lParam); return 0;
      case WM_DDE_TERMINATE: Terminate(*server, wParam); return 0;
      // The last message a window receives; erasing here leaves no entry for a dead handle.
      case WM_NCDESTROY: Servers().erase(hwnd); break;
      default: break;
    }
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

HWND CreateScriptedServer(ScriptedServer& server) {
  WNDCLASS existing;
  if (!GetClassInfo(0, kClassName, &existing)) {
    WNDCLASS wc;
    wc.lpfnWndProc = &ServerProc;
    wc.lpszClassName = kClassName;
    RegisterClass(&wc);
  }
  creating = &server;
  const HWND hwnd = CreateWindow(kClassName, ("Server " + server.name).c_str(), WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0,
                                 nullptr);
  creating = nullptr;
  return hwnd;
}
