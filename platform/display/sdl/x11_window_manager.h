// What SDL does not say to the window manager, said through Xlib on SDL's
// own connection: which window a dialog belongs to (WM_TRANSIENT_FOR), that
// a window is to start iconic (WM_HINTS), where the manager's frame lies
// (_NET_FRAME_EXTENTS), and moves that place the frame rather than the
// window inside it. Every call takes the X display and window as SDL
// reports them (x11_connection.h).
#pragma once

#include <SDL2/SDL.h>

namespace sdl {

struct FrameExtents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

// The X window behind an SDL window, 0 when it is not on X11.
unsigned long X11WindowOf(SDL_Window* window);

// Whether an EWMH window manager runs on the display: the root names a
// check window that names itself (_NET_SUPPORTING_WM_CHECK).
bool HasWindowManager(void* display);

// Marks `window` as belonging to `owner` (0: to none), and as a dialog.
void SetTransientFor(void* display, unsigned long window, unsigned long owner);

// For a window not yet mapped: the window manager is to show it iconic
// (or normal) when it is first mapped.
void SetInitialIconic(void* display, unsigned long window, bool iconic);

// Maps a window without waiting for it to appear (an iconic one never
// does; SDL's own show waits for that).
void MapWithoutWaiting(void* display, unsigned long window);

// The frame as the window manager last reported it; false when it has not.
bool ReadFrameExtents(void* display, unsigned long window, FrameExtents* extents);
// Asks the window manager for the frame it will give the window (which
// need not be mapped) and waits up to `timeoutMs` for the answer.
bool RequestFrameExtents(void* display, unsigned long window, int timeoutMs, FrameExtents* extents);

// Moves the window so that the top-left corner of its frame is at (x, y):
// how a window manager reads a position the client asks for (ICCCM,
// north-west gravity), mapped or not.
void MoveFrameTo(void* display, unsigned long window, int x, int y);

}  // namespace sdl
