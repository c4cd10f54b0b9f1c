/*
 * Plays the part of a window manager or desktop tool towards an X server: it sends client
 * messages, reads back window geometry and properties, listens for the bell and changes the
 * keyboard map. The free functions that take a display name open a connection of their own and
 * close it before returning, so they share no connection. BellListener instead keeps one
 * connection for its lifetime, since ring events reach only the client that selected them. Queries
 * on a window that may vanish swap in a quiet error handler and restore the previous one after a
 * last XSync.
 */
#include "platform/display/sdl/tests/x11_requests.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/kernel/codepage1252.h"

namespace {

// Reads base 10 only: text without leading digits gives 0, and so does "0x1a", where parsing stops
// at the x.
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
  // With an empty event mask the server hands the event to the client that created the window,
  // whatever that client selected. A nonzero status says only that the event could be encoded, not
  // that the program acted on it.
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
  // In a _NET_WM_STATE message 1 adds the flags and 0 removes them.
  e.xclient.data.l[0] = add ? 1 : 0;
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(x, first, False));
  e.xclient.data.l[2] = static_cast<long>(XInternAtom(x, second, False));
  e.xclient.data.l[3] = 2;  // on behalf of the user (a pager or a tool)
  // The message goes to the root window, where the manager listens with these masks;
  // xclient.window names the window it is about.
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
  // The deadline is checked only between rounds of about 500 ms, so a timeout of 600 can take
  // about 1000 ms to fail. With 0 or less, nothing is mapped and the result is false.
  while (!managed && std::chrono::steady_clock::now() < deadline) {
    // Mapping a window that is already mapped does nothing, so it is unmapped first to make each
    // round a new request.
    XUnmapWindow(x, probe);
    XMapWindow(x, probe);
    XFlush(x);
    const auto retry = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!managed && std::chrono::steady_clock::now() < retry) {
      // Xlib's queue is emptied before polling, because events it has already read no longer make
      // the socket readable.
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
      // Once the parent is the root, target is the outermost ancestor, or the window itself if
      // nothing frames it. A parent of 0 means target is the root.
      if (parent == root || parent == 0) break;
      target = parent;
    }
  }
  XWindowAttributes a;
  int rx = 0, ry = 0;
  Window child = 0;
  ok = ok && XGetWindowAttributes(x, target, &a) &&
       XTranslateCoordinates(x, target, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
  // The translated origin lies inside the border, while the box includes it: an origin of 10, a
  // border of 2 and a width of 100 give x 8 and width 104.
  if (ok) *box = ScreenBox{rx - a.border_width, ry - a.border_width, a.width + 2 * a.border_width,
                           a.height + 2 * a.border_width};
  // Makes errors still under way arrive while the quiet handler is installed.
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
    // Both strings are allocated by Xlib, so the name is freed too although only the class is
    // returned.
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
    // Both sides are bounded before they are multiplied, so the product cannot overflow. A 16 by
    // 16 icon needs 2 + 256 = 258 items.
    ok = w > 0 && h > 0 && w <= 1024 && h <= 1024 && count >= 2 + w * h;
    if (ok) {
      icon->width = static_cast<int>(w);
      icon->height = static_cast<int>(h);
      // Each long is narrowed to its low 32 bits, which hold the pixel.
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
  // Once this returns the server has handled the selection, so a bell rung after construction is
  // not missed.
  XSync(x, False);
}

BellListener::~BellListener() {
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

// The count runs from construction and is not reset between calls: after two rings heard, atLeast
// 3 waits for one more.
int BellListener::Rings(int atLeast, int timeoutMs) {
  auto* x = static_cast<Display*>(display_);
  if (!x) return 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    while (XPending(x) > 0) {
      XEvent e;
      XNextEvent(x, &e);
      // XKB events share a single event type, so the subtype has to be checked as well.
      if (e.type == eventBase_ && reinterpret_cast<XkbEvent*>(&e)->any.xkb_type == XkbBellNotify) ++rings_;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (rings_ >= atLeast || left.count() <= 0) return rings_;
    pollfd p{ConnectionNumber(x), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

bool BindCharactersToSpareKeys(const std::string& display, const std::string& utf8, std::string* error) {
  Display* x = XOpenDisplay(display.c_str());
  if (!x) {
    if (error) *error = "cannot open the display";
    return false;
  }
  int first = 0, last = 0, perKey = 0;
  XDisplayKeycodes(x, &first, &last);
  KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(first), last - first + 1, &perKey);
  const int keys = last - first + 1;
  auto bound = [&](KeySym symbol) { return std::find(map, map + keys * perKey, symbol) != map + keys * perKey; };
  // The characters no key types yet, in their order, each once.
  std::vector<KeySym> wanted;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t code = NextUtf8CodePoint(utf8, at);
    if (code == kBrokenUtf8 || code < 0x80) continue;
    // Latin-1 has key symbols of its own numbers; every other character
    // is its code point above 0x1000000.
    const KeySym symbol = code < 0x100 ? static_cast<KeySym>(code) : static_cast<KeySym>(0x1000000 | code);
    // The euro sign, U+20AC, is looked up and stored as 0x10020AC.
    if (!bound(symbol) && std::find(wanted.begin(), wanted.end(), symbol) == wanted.end()) wanted.push_back(symbol);
  }
  // Two to a spare key, without and with Shift (xdotool presses Shift for
  // the second): Xvfb's map has only some twenty spare key codes.
  std::size_t next = 0;
  // Five wanted characters take three spare keys, the last with only its unshifted level filled.
  for (int key = 0; key < keys && next < wanted.size(); ++key) {
    // A key counts as spare only if all its perKey entries are empty.
    if (std::any_of(map + key * perKey, map + (key + 1) * perKey, [](KeySym s) { return s != NoSymbol; })) continue;
    std::vector<KeySym> symbols(static_cast<std::size_t>(perKey), NoSymbol);
    for (int level = 0; level < 2 && next < wanted.size(); ++level) symbols[static_cast<std::size_t>(level)] = wanted[next++];
    XChangeKeyboardMapping(x, first + key, perKey, symbols.data(), 1);
  }
  XFree(map);
  XSync(x, False);
  XCloseDisplay(x);
  // Characters bound before the spare keys ran out stay bound even though the call fails.
  if (next < wanted.size() && error) *error = "no spare key code is left for " + std::to_string(wanted.size() - next);
  return next == wanted.size();
}
