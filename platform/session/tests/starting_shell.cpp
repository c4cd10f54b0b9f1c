// A stand-in for the session's shell, started by the platform as
// PLATFORM_SHELL when a program broadcasts a DDE initiate. It joins the
// session at once, as the real shell does, and then does what
// STARTING_SHELL says:
//
//   register-after <ms>   is busy that long without reading its sockets
//                         (a large groups file), then registers as the
//                         shell and answers initiates for "progman"
//   exit <code>           leaves and exits with that code
//   signal <number>       is ended by that signal
//   stop                  stops itself (SIGSTOP); once continued, goes on
//                         as "never"
//   never                 runs and reads its sockets, never registers
//
// It writes its pid to STARTING_SHELL_PID_FILE first, and leaves the
// session and exits 0 at SIGTERM.
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/session/atoms.h"
#include "platform/session/messaging.h"
#include "platform/session/session.h"
#include "platform/session/session_shell.h"
#include "platform/session/window_report.h"
#include "platform/user/messages.h"

using namespace session;

namespace {

constexpr HWND kBroadcast = 0xFFFF;

volatile std::sig_atomic_t g_ending = 0;
HWND g_window = 0;
bool g_serving = false;

std::string AtomText(ATOM atom) {
  char buffer[256] = {};
  GlobalGetAtomName(atom, buffer, sizeof buffer);
  return buffer;
}

LRESULT DeliverSent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if ((hwnd != g_window && hwnd != kBroadcast) || message != WM_DDE_INITIATE || !g_serving) return 0;
  if (strcasecmp(AtomText(LOWORD(lParam)).c_str(), "progman") != 0) return 0;
  const ATOM application = GlobalAddAtom("progman");
  const ATOM topic = GlobalAddAtom(AtomText(HIWORD(lParam)).c_str());
  LRESULT ignored = 0;
  SendRemote(static_cast<HWND>(wParam), WM_DDE_ACK, g_window, MAKELPARAM(application, topic), &ignored);
  return 0;
}

std::string Describe() {
  WindowRecord window;
  window.hwnd = g_window;
  window.className = "StartingShell";
  window.title = "starting shell";
  window.visible = true;
  return EncodeWindowReport({window});
}

// Reads the sockets until SIGTERM.
[[noreturn]] void ServeUntilEnded() {
  while (!g_ending) {
    pollfd incoming{IncomingDescriptor(), POLLIN, 0};
    if (poll(&incoming, 1, 50) > 0) HandleIncomingSends();
  }
  LeaveSession();
  std::exit(0);
}

}  // namespace

int main() {
  const char* pidFile = std::getenv("STARTING_SHELL_PID_FILE");
  if (pidFile) std::ofstream(pidFile) << getpid() << "\n";
  std::signal(SIGTERM, [](int) { g_ending = 1; });

  LocalWindows windows;
  windows.queuePosted = [](HWND, UINT, WPARAM, LPARAM, pid_t) {};
  windows.postsWaiting = [](pid_t) -> std::size_t { return 0; };
  windows.deliverSent = DeliverSent;
  windows.deliverSentText = [](HWND, UINT, WPARAM, std::string&) -> LRESULT { return 0; };
  windows.describeWindows = Describe;
  windows.playInput = [](const InputBody&) { return false; };
  if (!JoinSession("starting_shell") || !StartMessaging(windows)) {
    std::fprintf(stderr, "starting_shell: no session: %s\n", SessionError().c_str());
    return 1;
  }
  g_window = AllocateWindowHandle();

  const char* setting = std::getenv("STARTING_SHELL");
  std::istringstream command(setting ? setting : "");
  std::string verb;
  long value = 0;
  command >> verb >> value;
  if (verb == "register-after") {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(value);
    while (!g_ending && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_until(until);
    g_serving = RegisterSessionShell();
    ServeUntilEnded();
  }
  if (verb == "exit") {
    LeaveSession();
    return static_cast<int>(value);
  }
  if (verb == "signal") {
    std::signal(static_cast<int>(value), SIG_DFL);
    raise(static_cast<int>(value));
    return 1;
  }
  if (verb == "stop") raise(SIGSTOP);
  if (verb == "stop" || verb == "never") ServeUntilEnded();
  std::fprintf(stderr, "starting_shell: unknown STARTING_SHELL \"%s\"\n", setting ? setting : "");
  LeaveSession();
  return 2;
}
