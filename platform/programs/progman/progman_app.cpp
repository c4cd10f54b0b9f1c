#include "platform/programs/progman/progman_app.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/programs/progman/progman_texts.h"
#include "platform/programs/progman/progman_window.h"
#include "platform/session/messaging.h"

namespace {

// How long one slice of republishing keeps the window thread from its
// messages: well below what a client waits for a request to be read.
constexpr std::chrono::milliseconds kRepublishSlice(20);

}  // namespace

ProgmanApp::ProgmanApp(ProgramShell& shell, HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
    : TApplication(kProgmanTitle, instance, previous, commandLine, show), shell_(shell) {}

void ProgmanApp::InitMainWindow() { MainWindow = new ProgmanWindow(shell_); }

int ProgmanApp::MessageLoop() {
  MSG msg;
  while (shell_.RepublishPending()) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      std::string error;
      if (!shell_.RepublishSome(kRepublishSlice, &error))
        std::fprintf(stderr, "progman: the desktop's menus: %s\n", error.c_str());
      // A loop that never waits has other processes looked at only every
      // few dozen fetches: look after each slice, so that an initiate or a
      // request is answered within one.
      session::HandleIncomingSends();
      continue;
    }
    if (msg.message == WM_QUIT) return static_cast<std::int16_t>(msg.wParam);
    if (!ProcessAppMsg(msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return TApplication::MessageLoop();
}
