// Fills, frames, lines and pixels.
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rect_math.h"

using namespace gdi;

namespace {

// x goes into the low word and y into the high one, each cut to 16 bits: (2, 3) gives 0x00030002.
DWORD PackPoint(POINT p) {
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// Four one-pixel-or-wider edges of `r`, inside it.
void FillFrame(const DcState& s, const RECT& r, int thickness, std::uint32_t pixel,
               RasterOp op = RasterOp::Copy) {
  // Capped at half the size, rounded up, so a thick frame never spills outside `r`: a width of 5
  // allows at most 3. The two sides then share the middle column, which Copy simply paints twice.
  const int tx = std::min(thickness, (r.right - r.left + 1) / 2);
  const int ty = std::min(thickness, (r.bottom - r.top + 1) / 2);
  FillDeviceRect(s, ToDevice(s, {r.left, r.top, r.right, r.top + ty}), pixel, op);
  FillDeviceRect(s, ToDevice(s, {r.left, r.bottom - ty, r.right, r.bottom}), pixel, op);
  // The side strips run between the top and bottom edges, so the corners belong to those edges
  // alone.
  FillDeviceRect(s, ToDevice(s, {r.left, r.top + ty, r.left + tx, r.bottom - ty}), pixel, op);
  FillDeviceRect(s, ToDevice(s, {r.right - tx, r.top + ty, r.right, r.bottom - ty}), pixel, op);
}

// On/off run lengths of the styled pens (one-pixel pens only).
bool PenDrawsAt(int style, int step) {
  // A dash is 18 steps on and 6 off, a dot 3 on and 3 off; step 17 of a dash draws, 18 to 23 do
  // not, 24 starts over. Other styles draw at every step.
  switch (style) {
    case PS_DASH: return step % 24 < 18;
    case PS_DOT: return step % 6 < 3;
    default: return true;
  }
}

}  // namespace

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DcState* s = StateOf(dc);
  const std::optional<std::uint32_t> pixel = BrushPixel(brush);
  // A brush that yields no pixel makes the call fail here, whereas PatBlt reports success for it.
  if (!s || !rect || !pixel) return 0;
  FillDeviceRect(*s, ToDevice(*s, *rect), *pixel);
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  DcState* s = StateOf(dc);
  const std::optional<std::uint32_t> pixel = BrushPixel(brush);
  if (!s || !rect || !pixel) return 0;
  // An empty rectangle draws nothing but still counts as success.
  if (!IsEmpty(*rect)) FillFrame(*s, *rect, 1, *pixel);
  return 1;
}

void InvertRect(HDC dc, const RECT* rect) {
  DcState* s = StateOf(dc);
  if (!s || !rect) return;
  // Xor with a fixed mask undoes itself, so a second identical call restores the pixels.
  FillDeviceRect(*s, ToDevice(*s, *rect), kInvertMask, RasterOp::Xor);
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  DcState* s = StateOf(dc);
  if (!s || !rect || IsEmpty(*rect)) return;
  const RECT& r = *rect;
  // Every other pixel along the edge, counted around from the top-left
  // corner in logical coordinates, so two calls cancel exactly.
  auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0) {
      PutDevicePixel(*s, x + s->origin.x, y + s->origin.y, kInvertMask, RasterOp::Xor);
    }
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one row high, top and bottom are the same row; a second Xor would erase the
    // dots just drawn.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // The corners were already visited by the horizontal pass, so the sides skip the first and last
  // rows.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  DcState* s = StateOf(dc);
  if (!s) return FALSE;
  const RECT r = Normalized(left, top, right, bottom);
  const Pen* pen = Find<Pen>(s->pen);
  const bool outlined = pen && pen->style != PS_NULL;
  // Without an outline the fill covers the area the outline would have
  // enclosed, one pixel short on the right and bottom.
  const int inset = outlined ? pen->width : 0;
  // For 0,0,10,10 a one-pixel pen leaves 1,1,9,9 to fill, while no outline gives 0,0,9,9.
  const RECT inside = outlined ? RECT{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset}
                               : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
  // A brush without a pixel leaves the interior as it was; the outline is still drawn.
  if (const std::optional<std::uint32_t> fill = BrushPixel(s->brush)) {
    FillDeviceRect(*s, ToDevice(*s, inside), *fill);
  }
  if (outlined) FillFrame(*s, r, pen->width, PixelFromColor(pen->color));
  return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DcState* s = StateOf(dc);
  if (!s) return FALSE;
  // Negative extents reach back from the start: x 10 with width -4 covers columns 6 to 9.
  const RECT r = ToDevice(*s, Normalized(x, y, x + width, y + height));
  switch (rop) {
    case BLACKNESS: FillDeviceRect(*s, r, 0x000000); return TRUE;
    case WHITENESS: FillDeviceRect(*s, r, 0xFFFFFF); return TRUE;
    case DSTINVERT: FillDeviceRect(*s, r, kInvertMask, RasterOp::Xor); return TRUE;
    case PATCOPY:
    case PATINVERT: {
      const std::optional<std::uint32_t> pixel = BrushPixel(s->brush);
      if (!pixel) return TRUE;  // a null brush paints nothing
      FillDeviceRect(*s, r, *pixel, rop == PATCOPY ? RasterOp::Copy : RasterOp::Xor);
      return TRUE;
    }
    default: return FALSE;
  }
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  DcState* s = StateOf(dc);
  if (!s) return CLR_INVALID;
  const int dx = x + s->origin.x;
  const int dy = y + s->origin.y;
  // The test takes device coordinates, hence the origin added first; a pixel that fails it is
  // neither written nor reported as a colour.
  if (!IsDrawable(*s, dx, dy)) return CLR_INVALID;
  PutDevicePixel(*s, dx, dy, PixelFromColor(color));
  return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  DcState* s = StateOf(dc);
  if (!s) return CLR_INVALID;
  const int dx = x + s->origin.x;
  const int dy = y + s->origin.y;
  if (!IsDrawable(*s, dx, dy)) return CLR_INVALID;
  return ColorFromPixel(s->surface->At(dx, dy));
}

DWORD MoveTo(HDC dc, int x, int y) {
  DcState* s = StateOf(dc);
  if (!s) return 0;
  // Packed before the position is overwritten, since the caller gets the old point.
  const DWORD previous = PackPoint(s->position);
  s->position = POINT{x, y};
  return previous;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  DcState* s = StateOf(dc);
  if (!s) return FALSE;
  if (previous) *previous = s->position;
  s->position = POINT{x, y};
  return TRUE;
}

DWORD GetCurrentPosition(HDC dc) {
  DcState* s = StateOf(dc);
  return s ? PackPoint(s->position) : 0;
}

BOOL LineTo(HDC dc, int x, int y) {
  DcState* s = StateOf(dc);
  if (!s) return FALSE;
  const POINT from = s->position;
  // The position moves before the pen is looked up, so a null pen still advances it.
  s->position = POINT{x, y};
  const Pen* pen = Find<Pen>(s->pen);
  if (!pen || pen->style == PS_NULL) return TRUE;
  const std::uint32_t pixel = PixelFromColor(pen->color);
  const int width = pen->width;
  // Only one-pixel pens keep their dash pattern; wider ones draw solid.
  const int style = width == 1 ? pen->style : PS_SOLID;
  // Bresenham from `from`, stopping before the end point.
  const int dx = std::abs(x - from.x);
  // Kept negative so that one error term serves both axes. From (0,0) to (4,2), dx is 4, dy is -2
  // and err starts at 2; the pixels drawn are (0,0), (1,1), (2,1) and (3,2).
  const int dy = -std::abs(y - from.y);
  const int sx = from.x < x ? 1 : -1;
  const int sy = from.y < y ? 1 : -1;
  int err = dx + dy;
  int px = from.x;
  int py = from.y;
  // A line to its own start draws nothing. `step` also counts the gaps, and restarts at 0 with
  // each call, as does the pattern.
  for (int step = 0; px != x || py != y; ++step) {
    if (PenDrawsAt(style, step)) {
      // The pen is a square around the point: width 3 covers px-1 to px+1, and width 4 adds its
      // extra column on the right.
      const int left = px - (width - 1) / 2 + s->origin.x;
      const int top = py - (width - 1) / 2 + s->origin.y;
      FillDeviceRect(*s, RECT{left, top, left + width, top + width}, pixel);
    }
    // Taken once, before either axis moves: both tests must see the same error, or diagonal steps
    // would go astray.
    const int e2 = 2 * err;
    if (e2 >= dy) { err += dy; px += sx; }
    if (e2 <= dx) { err += dx; py += sy; }
  }
  return TRUE;
}
