// Rectangle arithmetic used by clipping and drawing (right/bottom exclusive).
#pragma once

#include <algorithm>

#include "platform/kernel/types.h"

namespace gdi {

constexpr bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

constexpr RECT Intersection(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}

constexpr RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr bool Contains(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// Left/top first, whatever order the corners came in.
constexpr RECT Normalized(int x1, int y1, int x2, int y2) {
  return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace gdi
