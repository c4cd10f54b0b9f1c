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

// The whole-number scale: `setting` (PLATFORM_SCALE, 1..8) when it is a
// valid number, else from the screen's dots per inch (96 per step, rounding
// down, 1.75 and more counts as the next step), then reduced until
// `surface` times the scale fits on `screen`.
int ChooseScale(const char* setting, float dpi, SIZE surface, SIZE screen);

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
