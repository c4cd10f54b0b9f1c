// How the window manager hands a piece of a framebuffer to GDI. GetDC,
// BeginPaint and friends describe where a window's client area lies in its
// top-level window's surface and which parts of it may be drawn, and get a
// device context for it; EndPaint and ReleaseDC give it back.
#pragma once

#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

struct DeviceTarget {
  Surface* surface = nullptr;  // nullptr: a context that draws nowhere
  POINT origin;                // surface position of the window's (0, 0)
  std::vector<RECT> clip;      // drawable rectangles, in surface coordinates
};

// A new device context with the default state: the System font, black text,
// white opaque background, TA_LEFT | TA_TOP, black pen, white brush.
HDC CreateDeviceContextFor(const DeviceTarget& target);

// Points an existing context at another piece of surface (after a window
// moved, for example), keeping its selected objects and colours.
void RetargetDeviceContext(HDC dc, const DeviceTarget& target);

// Frees the context; objects selected into it stay alive.
void DestroyDeviceContext(HDC dc);
