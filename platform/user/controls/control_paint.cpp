/*
 * Draws controls out of filled rectangles in system colours, with later strips painted over
 * earlier ones, so the order of the calls shapes the result. DrawPushButton lays down the outline,
 * shrinks its rectangle, hands the rest to DrawRaisedFace and then adds the text and focus mark.
 * DrawArrow builds its triangle row by row in the same way.
 */
#include "platform/user/controls/control_paint.h"

#include <algorithm>

namespace controls {

void FillColor(HDC dc, const RECT& rect, int sysColor) { FillRect(dc, &rect, GetSysColorBrush(sysColor)); }

void FrameColor(HDC dc, const RECT& rect, int sysColor) { FrameRect(dc, &rect, GetSysColorBrush(sysColor)); }

void DrawRaisedFace(HDC dc, const RECT& r, bool pressed) {
  FillColor(dc, r, COLOR_BTNFACE);
  // Below four pixels the two-pixel edges would meet or overlap, so just the flat face is drawn.
  if (r.right - r.left < 4 || r.bottom - r.top < 4) return;
  if (pressed) {
    FillColor(dc, RECT{r.left, r.top, r.right, r.top + 1}, COLOR_BTNSHADOW);
    FillColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, COLOR_BTNSHADOW);
    return;
  }
  // Two pixels of highlight and of shadow, as the period's buttons had.
  FillColor(dc, RECT{r.left, r.top, r.right - 1, r.top + 2}, COLOR_BTNHIGHLIGHT);
  FillColor(dc, RECT{r.left, r.top, r.left + 2, r.bottom - 1}, COLOR_BTNHIGHLIGHT);
  // The shadow starts one pixel in and covers part of the highlight at the two corners they share,
  // which makes the slanted joint; it has to come after the highlight.
  FillColor(dc, RECT{r.left + 1, r.bottom - 2, r.right, r.bottom}, COLOR_BTNSHADOW);
  FillColor(dc, RECT{r.right - 2, r.top + 1, r.right, r.bottom}, COLOR_BTNSHADOW);
}

void DrawPushButton(HDC dc, const RECT& rect, const PushButtonLook& look) {
  RECT r = rect;
  // The black outline without its four corner pixels gives the rounded look.
  const int outline = look.isDefault ? 2 : 1;
  for (int i = 0; i < outline; ++i) {
    // Only the outermost ring skips its corners. The second ring of a default button, drawn after
    // the rectangle shrinks by one, is complete.
    const int inset = i == 0 ? 1 : 0;
    FillColor(dc, RECT{r.left + inset, r.top, r.right - inset, r.top + 1}, COLOR_WINDOWFRAME);
    FillColor(dc, RECT{r.left + inset, r.bottom - 1, r.right - inset, r.bottom}, COLOR_WINDOWFRAME);
    FillColor(dc, RECT{r.left, r.top + inset, r.left + 1, r.bottom - inset}, COLOR_WINDOWFRAME);
    FillColor(dc, RECT{r.right - 1, r.top + inset, r.right, r.bottom - inset}, COLOR_WINDOWFRAME);
    InflateRect(&r, -1, -1);
  }
  DrawRaisedFace(dc, r, look.pressed);

  RECT textRect = r;
  // The text moves down and right with the pushed face, and the focus rectangle follows because it
  // is measured from `textRect`.
  if (look.pressed) OffsetRect(&textRect, 1, 1);
  const HGDIOBJ oldFont = look.font ? SelectObject(dc, look.font) : 0;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(look.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const char* text = look.text ? look.text : "";
  DrawText(dc, text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  if (look.focused && *text) {
    RECT measure = textRect;
    DrawText(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
    const int w = measure.right - measure.left, h = measure.bottom - measure.top;
    const int cx = (textRect.left + textRect.right) / 2, cy = (textRect.top + textRect.bottom) / 2;
    // Adding the whole `w` after taking off `w / 2` keeps odd sizes exact: for a width of 31 the
    // edges are cx - 17 and cx + 18, 35 pixels apart, two spare on each side.
    RECT focus{cx - w / 2 - 2, cy - h / 2 - 1, cx - w / 2 + w + 2, cy - h / 2 + h + 1};
    // Long text could push the focus rectangle past the face, so it is cut to it.
    IntersectRect(&focus, &focus, &r);
    DrawFocusRect(dc, &focus);
  }
  if (oldFont) SelectObject(dc, oldFont);
}

void DrawArrow(HDC dc, const RECT& rect, Arrow direction, bool enabled) {
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  // A 16 by 16 box gives 4 rows, 1, 3, 5 and 7 pixels wide counted from the tip.
  const int size = std::max(2, std::min(w, h) / 4);  // rows of the triangle
  const int cx = rect.left + w / 2, cy = rect.top + h / 2;
  const HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  for (int i = 0; i < size; ++i) {
    RECT line{};
    switch (direction) {
      case Arrow::Up: line = RECT{cx - i, cy - size / 2 + i, cx + i + 1, cy - size / 2 + i + 1}; break;
      // Row 0 is the tip, here at the bottom; later rows go upward and grow by one pixel on each
      // side.
      case Arrow::Down: line = RECT{cx - i, cy + size / 2 - i, cx + i + 1, cy + size / 2 - i + 1}; break;
      case Arrow::Left: line = RECT{cx - size / 2 + i, cy - i, cx - size / 2 + i + 1, cy + i + 1}; break;
      case Arrow::Right: line = RECT{cx + size / 2 - i, cy - i, cx + size / 2 - i + 1, cy + i + 1}; break;
    }
    FillRect(dc, &line, ink);
  }
}

}  // namespace controls
