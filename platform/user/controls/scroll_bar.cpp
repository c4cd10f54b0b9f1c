/*
 * Computes the bar's rectangles once as a layout, which hit testing, thumb dragging and painting
 * then share, so that what is clicked matches what is drawn. No state is kept here: the caller
 * owns the position and builds a new layout when it changes.
 */
#include "platform/user/controls/scroll_bar.h"

#include <algorithm>

#include "platform/user/controls/control_paint.h"

namespace controls {
namespace {
int Height(const RECT& r) { return r.bottom - r.top; }
}  // namespace

VScrollLayout LayoutVScroll(const RECT& bar, const ScrollRange& range) {
  VScrollLayout l;
  l.bar = bar;
  const int width = bar.right - bar.left;
  // Square buttons, cut to half the height on a short bar so the two do not overlap.
  const int arrow = std::min(width, Height(bar) / 2);
  l.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
  l.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
  // Neighbouring parts share their one-pixel black outline.
  l.track = RECT{bar.left, l.up.bottom - 1, bar.right, l.down.top + 1};
  const int thumbSize = std::min(arrow, Height(l.track));
  const int travel = Height(l.track) - thumbSize;
  if (range.MaxPos() > 0 && travel > 0) {
    // Multiplies before dividing to keep precision: travel 40 and position 3 of 6 put the thumb 20
    // pixels down.
    const int top = l.track.top + travel * std::clamp(range.pos, 0, range.MaxPos()) / range.MaxPos();
    l.thumb = RECT{bar.left, top, bar.right, top + thumbSize};
  } else {
    // An empty thumb means there is nothing to scroll or no room; hit testing and painting both
    // check for it.
    l.thumb = RECT{};
  }
  return l;
}

ScrollPart HitVScroll(const VScrollLayout& l, POINT p) {
  if (!PtInRect(&l.bar, p)) return ScrollPart::None;
  // The arrows are tested first, so they win the outline pixel shared with the track.
  if (p.y < l.up.bottom) return ScrollPart::LineUp;
  if (p.y >= l.down.top) return ScrollPart::LineDown;
  if (IsRectEmpty(&l.thumb)) return ScrollPart::None;
  if (p.y < l.thumb.top) return ScrollPart::PageUp;
  if (p.y >= l.thumb.bottom) return ScrollPart::PageDown;
  return ScrollPart::Thumb;
}

int PositionForThumb(const VScrollLayout& l, const ScrollRange& range, int thumbTop) {
  const int travel = Height(l.track) - Height(l.thumb);
  if (travel <= 0 || range.MaxPos() == 0) return 0;
  const int offset = std::clamp(thumbTop - l.track.top, 0, travel);
  // Adding half the travel rounds to the nearest position: offset 10 of 40 with MaxPos() 6 is 1.5
  // and gives 2.
  return (offset * range.MaxPos() + travel / 2) / travel;
}

namespace {
void Button(HDC dc, const RECT& r, bool pressed, Arrow arrow, bool withArrow) {
  FrameColor(dc, r, COLOR_WINDOWFRAME);
  RECT face = r;
  InflateRect(&face, -1, -1);
  DrawRaisedFace(dc, face, pressed);
  if (withArrow) {
    if (pressed) OffsetRect(&face, 1, 1);
    DrawArrow(dc, face, arrow, true);
  }
}
}  // namespace

void PaintVScroll(HDC dc, const VScrollLayout& l, ScrollPart pressed) {
  FillColor(dc, l.track, COLOR_SCROLLBAR);
  FrameColor(dc, l.track, COLOR_WINDOWFRAME);
  Button(dc, l.up, pressed == ScrollPart::LineUp, Arrow::Up, true);
  Button(dc, l.down, pressed == ScrollPart::LineDown, Arrow::Down, true);
  if (!IsRectEmpty(&l.thumb)) Button(dc, l.thumb, false, Arrow::Up, false);
}

}  // namespace controls
