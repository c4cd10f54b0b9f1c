// Device contexts: creation for a piece of surface, and the state calls
// (colours, modes, alignment, save/restore, clipping).
#include <memory>

#include "platform/gdi/clip_rects.h"
#include "platform/gdi/device_target.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/rect_math.h"

using namespace gdi;

namespace {

void ApplyTarget(DcState& s, const DeviceTarget& target) {
  s.surface = target.surface;
  s.origin = target.origin;
  s.windowClip.clear();
  if (target.surface) {
    const RECT bounds{0, 0, target.surface->width, target.surface->height};
    s.windowClip = DisjointClip(target.clip, bounds);
  }
  UpdateEffectiveClip(s);
}

DcState* StateOf(HDC dc) {
  DeviceContext* context = FindDeviceContext(dc);
  return context ? &context->state : nullptr;
}

}  // namespace

HDC CreateDeviceContextFor(const DeviceTarget& target) {
  auto context = std::make_unique<DeviceContext>();
  DcState& s = context->state;
  s.font = StockHandle(SYSTEM_FONT);
  s.brush = StockHandle(WHITE_BRUSH);
  s.pen = StockHandle(BLACK_PEN);
  s.textColor = RGB(0, 0, 0);
  s.bkColor = RGB(255, 255, 255);
  s.bkMode = OPAQUE;
  s.textAlign = TA_LEFT | TA_TOP;
  ApplyTarget(s, target);
  return AddObject(std::move(context));
}

void RetargetDeviceContext(HDC dc, const DeviceTarget& target) {
  DeviceContext* context = FindDeviceContext(dc);
  if (!context) return;
  ApplyTarget(context->state, target);
  // Saved states point at the same piece of surface as the live one.
  for (DcState& saved : context->saved) {
    saved.surface = context->state.surface;
    saved.origin = context->state.origin;
    saved.windowClip = context->state.windowClip;
    UpdateEffectiveClip(saved);
  }
}

void DestroyDeviceContext(HDC dc) {
  if (FindDeviceContext(dc)) RemoveObject(dc);
}

COLORREF SetTextColor(HDC dc, COLORREF color) {
  DcState* s = StateOf(dc);
  if (!s) return CLR_INVALID;
  const COLORREF previous = s->textColor;
  s->textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetTextColor(HDC dc) {
  DcState* s = StateOf(dc);
  return s ? s->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  DcState* s = StateOf(dc);
  if (!s) return CLR_INVALID;
  const COLORREF previous = s->bkColor;
  s->bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF GetBkColor(HDC dc) {
  DcState* s = StateOf(dc);
  return s ? s->bkColor : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  DcState* s = StateOf(dc);
  if (!s || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = s->bkMode;
  s->bkMode = mode;
  return previous;
}

int GetBkMode(HDC dc) {
  DcState* s = StateOf(dc);
  return s ? s->bkMode : 0;
}

UINT SetTextAlign(HDC dc, UINT align) {
  DcState* s = StateOf(dc);
  if (!s) return 0;
  const UINT previous = s->textAlign;
  s->textAlign = align;
  return previous;
}

UINT GetTextAlign(HDC dc) {
  DcState* s = StateOf(dc);
  return s ? s->textAlign : 0;
}

int SaveDC(HDC dc) {
  DeviceContext* context = FindDeviceContext(dc);
  if (!context) return 0;
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int level) {
  DeviceContext* context = FindDeviceContext(dc);
  if (!context || context->saved.empty()) return FALSE;
  const int depth = static_cast<int>(context->saved.size());
  const int target = level < 0 ? depth + 1 + level : level;
  if (target < 1 || target > depth) return FALSE;
  context->state = context->saved[static_cast<std::size_t>(target - 1)];
  context->saved.resize(static_cast<std::size_t>(target - 1));
  return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DcState* s = StateOf(dc);
  if (!s) return ERROR;
  const RECT wanted{left, top, right, bottom};
  s->userClip = s->userClip ? Intersection(*s->userClip, wanted) : wanted;
  UpdateEffectiveClip(*s);
  if (s->clip.empty()) return NULLREGION;
  return s->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
