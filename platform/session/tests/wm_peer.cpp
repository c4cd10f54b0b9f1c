// A program on the real window manager (headless display) for the tests
// across processes: one top-level window whose procedure reports on standard
// output what it receives. Started through the platform's program entry, so
// that the session gives it unique handles and its previous instance.
//   wm_peer <module> [server|client]
// server: answers DDE initiates for "progman"; client: broadcasts an
// initiate for "progman" once its window exists and reports the servers.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/session/atoms.h"
#include "platform/user/entry/session_windows.h"
#include "platform/user/program_start.h"
#include "platform/user/user.h"

namespace {

constexpr UINT kRestore = 0x1000;
constexpr UINT kEcho = 0x0404;
constexpr UINT kQuit = 0x0405;
// A message of this program whose lParam is a pointer: "poked" is written
// through it.
constexpr UINT kPoke = 0x0406;
constexpr UINT kShowCanary = 0x0407;
// SetWindowText / GetWindowText on the window named by wParam (another
// process's): the text must cross.
constexpr UINT kRetitle = 0x0408;
constexpr UINT kReadTitle = 0x0409;

// A live buffer of this process with a token issued for it: nothing another
// process sends may reach it.
char g_canary[64] = "canary";

std::string g_mode;
int g_servers = 0;
bool g_initiating = false;

void Report(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string AtomText(ATOM atom) {
  char buffer[256] = {};
  GlobalGetAtomName(atom, buffer, sizeof buffer);
  return buffer;
}

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRestore:
      Report("restore " + std::to_string(hwnd));
      return 0;
    case kEcho:
      return lParam + 1;
    case kQuit:
      DestroyWindow(hwnd);
      return 0;
    case kPoke:
      if (char* target = LParamTo<char>(lParam)) {
        std::strcpy(target, "poked");
        return 1;
      }
      return 0;
    case kShowCanary:
      Report(std::string("canary ") + g_canary);
      return 0;
    case kRetitle:
      return SetWindowText(static_cast<HWND>(wParam), "retitled");
    case kReadTitle: {
      char title[64] = {};
      const int length = GetWindowText(static_cast<HWND>(wParam), title, sizeof title);
      Report(std::string("title ") + title);
      return length;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_KEYDOWN:
      Report("keydown " + std::to_string(wParam));
      return 0;
    case WM_CHAR:
      Report("char " + std::to_string(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      Report("lbuttondown " + std::to_string(LOWORD(lParam)) + " " + std::to_string(HIWORD(lParam)));
      return 0;
    case WM_DDE_INITIATE: {
      if (g_mode != "server" || strcasecmp(AtomText(LOWORD(lParam)).c_str(), "progman") != 0) return 0;
      SendMessage(wParam, WM_DDE_ACK, hwnd, MAKELPARAM(GlobalAddAtom("progman"), GlobalAddAtom("progman")));
      return 0;
    }
    case WM_DDE_ACK:
      if (!g_initiating) return 0;
      ++g_servers;
      GlobalDeleteAtom(LOWORD(lParam));
      GlobalDeleteAtom(HIWORD(lParam));
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

int Entry(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  WNDCLASS wc;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "WmPeer";
  RegisterClass(&wc);
  HWND hwnd = CreateWindow("WmPeer", "wm peer", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, 0, 0, instance, nullptr);
  ShowWindow(hwnd, show);
  Report("ready " + std::to_string(hwnd) + " prev " + std::to_string(previous) + " canary " +
         std::to_string(PtrToLParam(g_canary)));
  if (g_mode == "client") {
    ATOM app = GlobalAddAtom("progman"), topic = GlobalAddAtom("progman");
    g_initiating = true;
    SendMessage(HWND_BROADCAST, WM_DDE_INITIATE, hwnd, MAKELPARAM(app, topic));
    g_initiating = false;
    GlobalDeleteAtom(app);
    GlobalDeleteAtom(topic);
    Report("servers " + std::to_string(g_servers) + " atoms left " +
           std::to_string(GlobalFindAtom("progman")));
  }
  MSG msg;
  while (GetMessage(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2) g_mode = argv[2];
  SetPreviousInstanceFinder(&SessionPreviousInstance);
  ProgramStartOptions options;
  options.moduleName = argc > 1 ? argv[1] : "wm_peer";
  options.display = "headless";
  return RunProgram(&Entry, options);
}
