// Pure helpers of presentation: the whole-number scale for HiDPI screens,
// nearest-neighbour copying of changed rectangles, and where the client
// area of a native window lies inside the outer rectangle the program asked
// for. Kept apart from SDL calls so that they are tested without a screen.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

namespace sdl {

// What the whole-number scale is chosen from, first to last.
struct ScaleSources {
  const char* setting = nullptr;   // PLATFORM_SCALE: 1..8
  float desktopDpi = 0;            // Xft.dpi of the desktop's X resources
  const char* gdkScale = nullptr;  // GDK_SCALE: 1..8
  float screenDpi = 0;             // what the screen says of itself
};

// The whole-number scale: the setting when it is a valid number, as it
// stands; else the desktop's own choice, its Xft.dpi, then GDK_SCALE, then
// the screen's dots per inch (a DPI gives 96 per step, rounding down, 1.75
// and more counting as the next step); that choice is reduced until
// `surface` times the scale fits on `screen`.
int ChooseScale(const ScaleSources& sources, SIZE surface, SIZE screen);

// The Xft.dpi value of an X resource string (the root window's
// RESOURCE_MANAGER, "name:\tvalue" lines), 0 when it has none or no number.
float XftDpiFrom(const std::string& resources);

// `r` clipped to the surface; empty (left == right) when nothing is left.
RECT ClipToSurface(const RECT& r, int width, int height);

// Copies `r` (surface coordinates, already clipped) of `source` into a
// 32-bit destination of `destWidth` x `destHeight` pixels and `pitch`
// bytes a row, each pixel as a `scale` x `scale` block; `alpha` is ORed in
// (0xFF000000 for formats with an alpha byte). Parts beyond the destination
// are left out.
void CopyScaled(const Surface& source, const RECT& r, int scale, std::uint32_t alpha, void* dest,
                int destWidth, int destHeight, int pitch);

// The offset of the drawn area inside the outer rectangle: the frame is as
// wide on the left, right and bottom; the rest of the height is on top
// (frame plus caption).
POINT ClientOffset(const RECT& outer, SIZE surface);

}  // namespace sdl
