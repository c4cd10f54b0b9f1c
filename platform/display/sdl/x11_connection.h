// The X connection behind SDL's windows. The event loop looks at it itself:
// whether the server sent anything before asking SDL to read (SDL_PumpEvents
// reads the socket several times even when it is quiet), and it waits on it
// together with an eventfd, so that a wake from another thread does not
// travel through the X server as SDL's own wake does.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace sdl {

struct X11Connection {
  void* display = nullptr;  // Xlib's Display
  int fd = -1;
};

// The desktop's X resources (the root window's RESOURCE_MANAGER, where
// desktops put Xft.dpi), read through a connection of its own; "" when
// there are none or no X display.
std::string DesktopResources();

// The connection of `window`, or an empty one when it is not on X11.
X11Connection X11ConnectionOf(SDL_Window* window);

// Rings the X server's bell at the user's volume and sends the request.
void RingBell(const X11Connection& connection);

// Whether the connection has bytes to read now (never blocks).
bool HasInput(int fd);

struct WaitResult {
  bool woken = false;            // `wakeFd` is readable
  bool watchedReadable = false;  // `watchedFd` is readable
};

// Sends what Xlib holds back, then waits until the server sends something,
// `wakeFd` or `watchedFd` (-1: none) becomes readable or `timeoutMs` (-1: no
// limit) passes. Returns at once when Xlib has already read events that
// nobody took yet.
WaitResult WaitForInput(const X11Connection& connection, int wakeFd, int watchedFd, int timeoutMs);

}  // namespace sdl
