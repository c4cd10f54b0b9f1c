/*
 * Clips rectangle lists to a boundary and drops empty results. DisjointClip also removes overlaps,
 * with earlier rectangles keeping their full area.
 */
#include "platform/gdi/clip_rects.h"

#include "platform/gdi/rect_math.h"

namespace gdi {

std::vector<RECT> DisjointClip(const std::vector<RECT>& rects, const RECT& bounds) {
  std::vector<RECT> result;
  for (const RECT& raw : rects) {
    std::vector<RECT> pieces{Intersection(raw, bounds)};
    if (IsEmpty(pieces.front())) continue;
    for (const RECT& taken : result) {
      std::vector<RECT> remaining;
      // Given x ranges 0 to 10 and 5 to 15 at equal height, the second keeps only 10 to 15.
      for (const RECT& piece : pieces) Subtract(piece, taken, remaining);
      pieces.swap(remaining);
      if (pieces.empty()) break;
    }
    result.insert(result.end(), pieces.begin(), pieces.end());
  }
  return result;
}

std::vector<RECT> ClipTo(const std::vector<RECT>& clip, const RECT& limit) {
  std::vector<RECT> result;
  for (const RECT& r : clip) {
    const RECT piece = Intersection(r, limit);
    if (!IsEmpty(piece)) result.push_back(piece);
  }
  return result;
}

}  // namespace gdi
