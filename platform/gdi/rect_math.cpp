/*
 * Cuts a hole out of rectangles, where SubtractAll collects what Subtract leaves of each piece in
 * a fresh list before swapping it in, so disjoint pieces stay disjoint.
 */
#include "platform/gdi/rect_math.h"

namespace gdi {

void Subtract(const RECT& from, const RECT& hole, std::vector<RECT>& out) {
  if (IsEmpty(from)) return;
  const RECT cut = Intersection(from, hole);
  if (IsEmpty(cut)) {
    out.push_back(from);
    return;
  }
  // From 0,0,10,10 minus 2,3,5,6 come 0,0,10,3 and 0,6,10,10, then 0,3,2,6 and 5,3,10,6; a hole
  // touching an edge gives an empty band, dropped below.
  const RECT bands[] = {
      {from.left, from.top, from.right, cut.top},
      {from.left, cut.bottom, from.right, from.bottom},
      {from.left, cut.top, cut.left, cut.bottom},
      {cut.right, cut.top, from.right, cut.bottom},
  };
  for (const RECT& band : bands)
    if (!IsEmpty(band)) out.push_back(band);
}

void SubtractAll(std::vector<RECT>& pieces, const RECT& hole) {
  std::vector<RECT> out;
  out.reserve(pieces.size() + 4);
  for (const RECT& piece : pieces) Subtract(piece, hole, out);
  pieces.swap(out);
}

}  // namespace gdi
