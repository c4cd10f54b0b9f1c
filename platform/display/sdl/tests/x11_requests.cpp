#include "platform/display/sdl/tests/x11_requests.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <chrono>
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

bool WaitForWindowManager(const std::string& display, int timeoutMs) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(x, probe, StructureNotifyMask);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  bool managed = false;
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    XUnmapWindow(x, probe);
    XMapWindow(x, probe);
    XFlush(x);
    const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!managed && std::chrono::steady_clock::now() < retry) {
      while (!managed && XPending(x) > 0) {
        XEvent e;
        XNextEvent(x, &e);
        managed = e.type == ReparentNotify;
      }
      pollfd p{ConnectionNumber(x), POLLIN, 0};
      if (!managed) poll(&p, 1, 20);
    }
  }
  XDestroyWindow(x, probe);
  XCloseDisplay(x);
  return managed;
}

bool WindowOnScreen(const std::string& display, const std::string& window, bool frame, ScreenBox* box) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  // Errors (a window gone meanwhile) fail the call instead of ending the test.
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Window target = WindowFromText(window);
  bool ok = true;
  if (frame) {
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(x, target, &root, &parent, &children, &count)) {
        ok = false;
        break;
      }
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      target = parent;
    }
  }
  XWindowAttributes a;
  int rx = 0, ry = 0;
  Window child = 0;
  ok = ok && XGetWindowAttributes(x, target, &a) &&
       XTranslateCoordinates(x, target, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
  if (ok) *box = ScreenBox{rx - a.border_width, ry - a.border_width, a.width + 2 * a.border_width,
                           a.height + 2 * a.border_width};
  XSync(x, False);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  return ok;
}

std::string WindowClassOf(const std::string& display, const std::string& window) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return {};
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  std::string found;
  XClassHint hint{};
  if (XGetClassHint(x, WindowFromText(window), &hint)) {
    if (hint.res_class) found = hint.res_class;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
  }
  XSync(x, False);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  return found;
}

bool WindowIconOf(const std::string& display, const std::string& window, WindowIconImage* icon) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) return false;
  XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool ok = XGetWindowProperty(x, WindowFromText(window), XInternAtom(x, "_NET_WM_ICON", False), 0, 1 << 20, False,
                               XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
            data && format == 32 && count >= 2;
  if (ok) {
    // Xlib hands 32-bit items over as longs.
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    const unsigned long w = words[0], h = words[1];
    ok = w > 0 && h > 0 && w <= 1024 && h <= 1024 && count >= 2 + w * h;
    if (ok) {
      icon->width = static_cast<int>(w);
      icon->height = static_cast<int>(h);
      icon->argb.assign(words + 2, words + 2 + w * h);
    }
  }
  if (data) XFree(data);
  XSync(x, False);
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  return ok;
}

BellListener::BellListener(const std::string& display) {
  int major = XkbMajorVersion, minor = XkbMinorVersion, error = 0, reason = 0;
  Display* x = XkbOpenDisplay(const_cast<char*>(display.c_str()), &eventBase_, &error, &major, &minor, &reason);
  display_ = x;
  if (!x) return;
  listening_ = XkbSelectEvents(x, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask) != 0;
  XSync(x, False);
}

BellListener::~BellListener() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

int BellListener::Rings(int atLeast, int timeoutMs) {
  auto* x = static_cast<Display*>(display_);
  if (!x) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(x) > 0) {
      XEvent e;
      XNextEvent(x, &e);
      if (e.type == eventBase_ && reinterpret_cast<XkbEvent*>(&e)->any.xkb_type == XkbBellNotify) ++rings_;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (rings_ >= atLeast || left.count() <= 0) return rings_;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}
