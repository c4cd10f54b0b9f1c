#include "platform/display/sdl/x11_window_manager.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace sdl {

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

// The first `count` 32-bit items of a property, false when it is missing
// or shorter.
bool ReadLongs(Display* x, ::Window window, const char* name, Atom type, long* out, int count) {
  Atom actualType = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(x, window, XInternAtom(x, name, False), 0, count, False, type, &actualType, &format, &items,
                         &after, &data) != Success)
    return false;
  const bool ok = data && actualType == type && format == 32 && items >= static_cast<unsigned long>(count);
  if (ok)
    for (int i = 0; i < count; ++i) out[i] = reinterpret_cast<long*>(data)[i];
  if (data) XFree(data);
  return ok;
}

}  // namespace

unsigned long X11WindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}

bool HasWindowManager(void* display) {
  Display* x = Dpy(display);
  long check = 0, self = 0;
  if (!ReadLongs(x, DefaultRootWindow(x), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &check, 1) || check == 0)
    return false;
  // A manager that ended may leave the root's entry behind; its check
  // window is gone then, and asking it would be an X error.
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  bool exists = false;
  if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !exists; ++i) exists = children[i] == static_cast<::Window>(check);
    if (children) XFree(children);
  }
  return exists && ReadLongs(x, static_cast<::Window>(check), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &self, 1) &&
         self == check;
}

void SetTransientFor(void* display, unsigned long window, unsigned long owner) {
  Display* x = Dpy(display);
  if (!owner) {
    XDeleteProperty(x, window, XA_WM_TRANSIENT_FOR);
    return;
  }
  XSetTransientForHint(x, window, owner);
  // A window that belongs to another is a dialog to the window manager
  // too: no taskbar entry of its own, no iconify button.
  const Atom dialog = XInternAtom(x, "_NET_WM_WINDOW_TYPE_DIALOG", False);
  XChangeProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&dialog), 1);
}

void SetInitialIconic(void* display, unsigned long window, bool iconic) {
  Display* x = Dpy(display);
  XWMHints* hints = XGetWMHints(x, window);
  XWMHints fresh{};
  XWMHints* h = hints ? hints : &fresh;
  h->flags |= StateHint;
  h->initial_state = iconic ? IconicState : NormalState;
  XSetWMHints(x, window, h);
  if (hints) XFree(hints);
}

void MapWithoutWaiting(void* display, unsigned long window) {
  XMapWindow(Dpy(display), window);
  XFlush(Dpy(display));
}

bool ReadFrameExtents(void* display, unsigned long window, FrameExtents* extents) {
  long v[4] = {};
  if (!ReadLongs(Dpy(display), window, "_NET_FRAME_EXTENTS", XA_CARDINAL, v, 4)) return false;
  *extents = FrameExtents{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]),
                          static_cast<int>(v[3])};
  return true;
}

bool RequestFrameExtents(void* display, unsigned long window, int timeoutMs, FrameExtents* extents) {
  Display* x = Dpy(display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
  e.xclient.format = 32;
  XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  // The manager answers by setting the property; the round trips here
  // leave every event to SDL.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    XSync(x, False);
    if (ReadFrameExtents(display, window, extents)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void MoveFrameTo(void* display, unsigned long window, int x, int y) {
  XMoveWindow(Dpy(display), window, x, y);
  XFlush(Dpy(display));
}

}  // namespace sdl
