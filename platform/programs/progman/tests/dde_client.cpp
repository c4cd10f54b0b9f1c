// A DDE client for the tests across processes: a platform program (headless
// display, joined to the session) that plays a script against whatever
// server answers, and prints what it sees, one line per event.
//   dde_client <script file>
// Script lines:
//   initiate <app> <topic>     broadcast WM_DDE_INITIATE ("0": atom 0);
//                              prints "acks <n>", then "ack <app> <topic>"
//                              for each answer (its atoms are deleted);
//                              the first server is kept, others terminated
//   execute <text>             the text (\xNN escapes) in a GMEM_DDESHARE
//                              block; prints "execute-ack 0x<status> <same
//                              block: yes|no>" and frees the block
//   junk <bytes> <seed>        the same with pseudo-random bytes and a NUL
//   unterminated <bytes>       a block of that many 'x' and no NUL
//   terminate                  posts WM_DDE_TERMINATE; prints "terminated"
//                              when the server's answer arrives
// Without a server the other commands print "no-server".
// At the end it prints "end" and leaves.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/session/atoms.h"
#include "platform/session/global_memory.h"
#include "platform/user/entry/session_windows.h"
#include "platform/user/program_start.h"
#include "platform/user/user.h"

namespace {

HWND g_server = 0;
bool g_initiating = false;
std::vector<std::string> g_acks;
bool g_waitingAck = false;
WORD g_ackStatus = 0;
HGLOBAL g_ackBlock = 0;
bool g_waitingTerminate = false;

void Print(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string AtomName(ATOM atom) {
  char buffer[256] = {};
  GlobalGetAtomName(atom, buffer, sizeof buffer);
  return buffer;
}

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD l = static_cast<DWORD>(lParam);
  switch (message) {
    case WM_DDE_ACK:
      if (g_initiating) {
        g_acks.push_back("ack " + AtomName(LOWORD(l)) + " " + AtomName(HIWORD(l)));
        GlobalDeleteAtom(LOWORD(l));
        GlobalDeleteAtom(HIWORD(l));
        if (!g_server)
          g_server = wParam;
        else
          PostMessage(wParam, WM_DDE_TERMINATE, hwnd, 0);
      } else if (g_waitingAck && wParam == g_server) {
        g_ackStatus = LOWORD(l);
        g_ackBlock = HIWORD(l);
        g_waitingAck = false;
      }
      return 0;
    case WM_DDE_TERMINATE:
      if (wParam == g_server) g_waitingTerminate = false;
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Handles messages until `flag` is cleared.
void WaitWhile(const bool& flag) {
  MSG msg;
  while (flag && GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      out += static_cast<char>(std::strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

ATOM AtomArgument(const std::string& name) { return name == "0" ? 0 : GlobalAddAtom(name.c_str()); }

void Execute(HWND hwnd, const std::string& bytes) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(bytes.size()));
  char* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(block);
  g_waitingAck = true;
  if (!PostMessage(g_server, WM_DDE_EXECUTE, hwnd, MAKELPARAM(0, block))) {
    Print("execute-post-failed");
    GlobalFree(block);
    return;
  }
  WaitWhile(g_waitingAck);
  char line[64];
  std::snprintf(line, sizeof line, "execute-ack 0x%04X %s", g_ackStatus, g_ackBlock == block ? "yes" : "no");
  Print(line);
  GlobalFree(g_ackBlock);
}

void RunLine(HWND hwnd, const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  if (command != "initiate" && !g_server) {
    Print("no-server");
    return;
  }
  if (command == "initiate") {
    std::string app, topic;
    in >> app >> topic;
    const ATOM a = AtomArgument(app), t = AtomArgument(topic);
    g_acks.clear();
    g_initiating = true;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, MAKELPARAM(a, t));
    g_initiating = false;
    if (a) GlobalDeleteAtom(a);
    if (t) GlobalDeleteAtom(t);
    Print("acks " + std::to_string(g_acks.size()));
    for (const std::string& ack : g_acks) Print(ack);
  } else if (command == "execute") {
    std::string rest;
    std::getline(in, rest);
    Execute(hwnd, Unescape(rest.empty() ? rest : rest.substr(1)) + '\0');
  } else if (command == "junk") {
    size_t bytes = 0;
    unsigned seed = 0;
    in >> bytes >> seed;
    std::string junk(bytes, '\0');
    for (char& c : junk) {
      seed = seed * 1103515245u + 12345u;
      c = static_cast<char>((seed >> 16) | 1);  // never NUL
    }
    Execute(hwnd, junk + '\0');
  } else if (command == "unterminated") {
    size_t bytes = 0;
    in >> bytes;
    Execute(hwnd, std::string(bytes, 'x'));
  } else if (command == "terminate") {
    g_waitingTerminate = true;
    PostMessage(g_server, WM_DDE_TERMINATE, hwnd, 0);
    WaitWhile(g_waitingTerminate);
    Print("terminated");
    g_server = 0;
  }
}

std::string g_script;

int Entry(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  WNDCLASS wc;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = "DdeTestClient";
  RegisterClass(&wc);
  const HWND hwnd = CreateWindow("DdeTestClient", "dde client", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, instance,
                                 nullptr);
  std::ifstream script(g_script);
  std::string line;
  while (std::getline(script, line))
    if (!line.empty()) RunLine(hwnd, line);
  Print("end");
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_script = argv[1];
  SetPreviousInstanceFinder(&SessionPreviousInstance);
  ProgramStartOptions options;
  options.moduleName = "dde_client";
  options.display = "headless";
  return RunProgram(&Entry, options);
}
