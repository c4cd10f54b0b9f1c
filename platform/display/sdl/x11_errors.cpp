#include "platform/display/sdl/x11_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace sdl {

namespace {

int ReportError(Display* display, XErrorEvent* e) {
  char text[128] = {};
  XGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "display: X error ignored: %s (request %d, resource 0x%lx)\n", text, e->request_code,
               e->resourceid);
  return 0;
}

}  // namespace

void ReportXErrorsInsteadOfExiting() { XSetErrorHandler(&ReportError); }

}  // namespace sdl
