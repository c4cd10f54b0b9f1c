#include "platform/display/sdl/tests/x11_requests.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace {

Window WindowFromText(const std::string& window) {
  return static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
}

}  // namespace

bool SendCloseRequest(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = WindowFromText(window);
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  const Status sent = XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
  XFlush(x);
  XCloseDisplay(x);
  return sent != 0;
}

bool RequestWindowState(const std::string& display, const std::string& window, bool add, const char* first,
                        const char* second) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = WindowFromText(window);
  e.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = add ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(x, first, False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(x, second, False));
  e.xclient.data.l[3] = 2;  // on behalf of the user (a pager or a tool)
  const Status sent = XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(x);
  XCloseDisplay(x);
  return sent != 0;
}
