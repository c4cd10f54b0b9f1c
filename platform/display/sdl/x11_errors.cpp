#include "platform/display/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace sdl {

namespace {

constexpr int kLostDisplayStatus = 1;

std::string LostConnectionMessage(const char* displayName) {
  const std::string name = displayName && *displayName ? displayName : "(unnamed)";
  return "display: the connection to the X server " + name +
         " is lost (the server ended or the link to it went away); the program ends\n";
}

int ReportError(Display* display, XErrorEvent* e) {
  char text[128] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "display: X error ignored: %s (request %d, resource 0x%lx)\n", text, e->request_code,
               e->resourceid);
  return 0;
}

// Xlib calls this on whichever thread found the connection dead; it must
// not return (Xlib would exit() then). A second thread that finds it dead
// too waits here for the first to end the process, so the line is written
// once.
int EndProgram(Display* display) {
  static std::atomic<bool> ending{false};
  if (ending.exchange(true)) {
    for (;;) pause();
  }
  const std::string line = LostConnectionMessage(display ? DisplayString(display) : nullptr);
  // What the program printed before stays printed; nothing else is flushed
  // or saved, and no exit handler runs.
  std::fflush(stdout);
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
  }
  _exit(kLostDisplayStatus);
}

}  // namespace

void ReportXErrorsInsteadOfExiting() { XSetErrorHandler(&ReportError); }

void EndAtOnceWhenConnectionIsLost() { XSetIOErrorHandler(&EndProgram); }

}  // namespace sdl
