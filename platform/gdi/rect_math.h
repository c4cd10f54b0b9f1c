// The platform's one rectangle module (right/bottom exclusive), used by
// clipping and drawing in gdi, by the window manager and by the
// rectangle calls of user (IntersectRect, UnionRect, ...):
//   IsEmpty, Intersection, Union, Offset, Contains, Normalized
//   Subtract     one rectangle minus another, as up to four bands
//   SubtractAll  a list of pieces minus one rectangle
#pragma once

#include <algorithm>
#include <vector>

#include "platform/kernel/types.h"

namespace gdi {

constexpr bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The common part; RECT{} when there is none.
constexpr RECT Intersection(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return IsEmpty(r) ? RECT{} : r;
}

// The smallest rectangle holding both; an empty one counts for nothing.
constexpr RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

constexpr RECT Offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

constexpr bool Contains(const RECT& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
constexpr bool Contains(const RECT& r, POINT p) { return Contains(r, p.x, p.y); }

// Left/top first, whatever order the corners came in.
constexpr RECT Normalized(int x1, int y1, int x2, int y2) {
  return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// Appends the parts of `from` outside `hole` to `out`: the band above and
// the band below at full width, then the parts left and right of the hole.
void Subtract(const RECT& from, const RECT& hole, std::vector<RECT>& out);

// Every piece of `pieces` minus `hole`.
void SubtractAll(std::vector<RECT>& pieces, const RECT& hole);

}  // namespace gdi
