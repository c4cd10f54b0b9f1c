#include "platform/gdi/clip_rects.h"

#include "platform/gdi/rect_math.h"

namespace gdi {
namespace {

// Appends the parts of `r` outside `cut` (at most four bands).
void AppendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
  const RECT overlap = Intersection(r, cut);
  if (IsEmpty(overlap)) {
    out.push_back(r);
    return;
  }
  const RECT pieces[] = {
      {r.left, r.top, r.right, overlap.top},
      {r.left, overlap.bottom, r.right, r.bottom},
      {r.left, overlap.top, overlap.left, overlap.bottom},
      {overlap.right, overlap.top, r.right, overlap.bottom},
  };
  for (const RECT& piece : pieces) {
    if (!IsEmpty(piece)) out.push_back(piece);
  }
}

}  // namespace

std::vector<RECT> DisjointClip(const std::vector<RECT>& rects, const RECT& bounds) {
  std::vector<RECT> result;
  for (const RECT& raw : rects) {
    std::vector<RECT> pieces{Intersection(raw, bounds)};
    if (IsEmpty(pieces.front())) continue;
    for (const RECT& taken : result) {
      std::vector<RECT> remaining;
      for (const RECT& piece : pieces) AppendDifference(piece, taken, remaining);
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
