// A vertical scroll bar drawn inside a control (the list box): arrow
// buttons at both ends, a track, and a square thumb whose place shows the
// position.
#pragma once

#include "platform/user/user.h"

namespace controls {

struct ScrollRange {
  int count = 0;  // rows in all
  int page = 0;   // rows that fit
  int pos = 0;    // first visible row, 0 .. MaxPos()
  int MaxPos() const { return count > page ? count - page : 0; }
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct VScrollLayout {
  RECT bar, up, down, track, thumb;
};

VScrollLayout LayoutVScroll(const RECT& bar, const ScrollRange& range);
ScrollPart HitVScroll(const VScrollLayout& layout, POINT p);
// The position for a thumb whose top is at `thumbTop`.
int PositionForThumb(const VScrollLayout& layout, const ScrollRange& range, int thumbTop);
// `pressed` draws that arrow pushed in.
void PaintVScroll(HDC dc, const VScrollLayout& layout, ScrollPart pressed);

}  // namespace controls
