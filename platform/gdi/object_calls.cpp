// CreateSolidBrush, CreatePen, GetStockObject, DeleteObject, SelectObject,
// GetObject.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"

using namespace gdi;

// Only the low 24 bits are kept, so 0x020000FF is stored as 0x0000FF.
HBRUSH CreateSolidBrush(COLORREF color) { return AddObject(Brush{false, color & 0xFFFFFF}); }

HBRUSH CreateBrushIndirect(const LOGBRUSH* logbrush) {
  if (!logbrush) return 0;
  if (logbrush->lbStyle == BS_NULL) return AddObject(Brush{true, 0});
  if (logbrush->lbStyle != BS_SOLID) return 0;  // hatches and patterns are not drawn
  return CreateSolidBrush(logbrush->lbColor);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return 0;
  // A width of zero or less becomes 1, so stored pens have a positive width.
  return AddObject(Pen{style, std::max(width, 1), color & 0xFFFFFF});
}

HPEN CreatePenIndirect(const LOGPEN* logpen) {
  if (!logpen) return 0;
  return CreatePen(logpen->lopnStyle, logpen->lopnWidth.x, logpen->lopnColor);
}

HGDIOBJ GetStockObject(int index) { return StockHandle(index); }

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* found = FindObject(object);
  if (!found || IsStockHandle(object)) return FALSE;
  // Device contexts share the handle table, so a context handle can arrive here; it is refused
  // rather than erased.
  if (std::holds_alternative<std::unique_ptr<DeviceContext>>(*found)) return FALSE;
  if (IsSelectedAnywhere(object)) return FALSE;
  return RemoveObject(object) ? TRUE : FALSE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = FindDeviceContext(dc);
  GdiObject* found = FindObject(object);
  if (!context || !found) return 0;
  DcState& s = context->state;
  HGDIOBJ* slot = nullptr;
  // The kind of object held picks the slot, so one call serves brushes, pens and fonts. A device
  // context matches none and leaves the slot null.
  if (std::holds_alternative<Brush>(*found)) slot = &s.brush;
  if (std::holds_alternative<Pen>(*found)) slot = &s.pen;
  if (std::holds_alternative<Font>(*found)) slot = &s.font;
  if (!slot) return 0;
  const HGDIOBJ previous = *slot;
  *slot = object;
  return previous;
}

namespace {

// Copies no more than the caller's buffer holds: a size smaller than the structure gives a
// truncated copy and returns that smaller count.
template <class T>
int CopyOut(const T& value, int size, void* out) {
  if (!out || size <= 0) return 0;
  const int n = std::min<int>(size, sizeof(T));
  std::memcpy(out, &value, static_cast<std::size_t>(n));
  return n;
}

}  // namespace

int GetObject(HGDIOBJ object, int size, void* out) {
  // An object has one kind, so at most one of these branches matches. System colour numbers are
  // not in the table and give 0, as do device contexts.
  if (const Brush* b = Find<Brush>(object)) {
    LOGBRUSH lb;
    lb.lbStyle = b->null ? BS_NULL : BS_SOLID;
    lb.lbColor = b->color;
    return CopyOut(lb, size, out);
  }
  if (const Pen* p = Find<Pen>(object)) {
    LOGPEN lp;
    lp.lopnStyle = static_cast<UINT>(p->style);
    lp.lopnWidth.x = p->width;
    lp.lopnColor = p->color;
    return CopyOut(lp, size, out);
  }
  if (const Font* f = Find<Font>(object)) return CopyOut(f->logfont, size, out);
  return 0;
}
