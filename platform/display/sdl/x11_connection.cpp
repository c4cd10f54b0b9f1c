/*
 * Reaches the X connection beneath an SDL window, so that an event loop can watch its socket
 * directly. X11ConnectionOf supplies the display and descriptor that RingBell and WaitForInput
 * use. DesktopResources needs no window.
 */
#include "platform/display/sdl/x11_connection.h"

#include <SDL2/SDL_syswm.h>
#include <poll.h>

namespace sdl {

std::string DesktopResources() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return {};
  const char* resources = XResourceManagerString(display);
  // Copied because closing the display frees Xlib's string.
  std::string text = resources ? resources : "";
  XCloseDisplay(display);
  return text;
}

X11Connection X11ConnectionOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
  return X11Connection{info.info.x11.display, ConnectionNumber(info.info.x11.display)};
}

void RingBell(const X11Connection& connection) {
  auto* display = static_cast<Display*>(connection.display);
  XBell(display, 0);
  XFlush(display);
}

bool HasInput(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

WaitResult WaitForInput(const X11Connection& connection, int wakeFd, int watchedFd, int timeoutMs) {
  auto* display = static_cast<Display*>(connection.display);
  XFlush(display);
  pollfd fds[3] = {{connection.fd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {watchedFd, POLLIN, 0}};
  // Events already queued in Xlib leave the socket quiet, so the timeout drops to 0 then;
  // otherwise poll could sleep while they wait.
  poll(fds, watchedFd >= 0 ? 3 : 2, XEventsQueued(display, QueuedAlready) > 0 ? 0 : timeoutMs);
  return WaitResult{fds[1].revents != 0, (fds[2].revents & (POLLIN | POLLHUP | POLLERR)) != 0};
}

}  // namespace sdl
