/*
 * Asks one X window to close, with a client message sent over a connection opened for this call
 * alone.
 */
#include "platform/display/sdl/tests/x11_close.h"

#include <X11/Xlib.h>

#include <cstdlib>

bool SendCloseRequest(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 10));
  e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With no event mask the server delivers the event to the client that created the window.
  const Status sent = XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
  XFlush(x);
  XCloseDisplay(x);
  return sent != 0;
}
