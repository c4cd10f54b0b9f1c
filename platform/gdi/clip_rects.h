// Turns the window manager's clip list into non-overlapping rectangles, so
// that inverting drawing (carets, focus frames) touches each pixel once.
#pragma once

#include <vector>

#include "platform/kernel/types.h"

namespace gdi {

// The parts of `rects` inside `bounds`, without overlaps or empty pieces.
std::vector<RECT> DisjointClip(const std::vector<RECT>& rects, const RECT& bounds);

// Every piece of `clip` intersected with `limit`.
std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const RECT& limit);

}  // namespace gdi
