// Device contexts: creation for a piece of surface, and the state calls
// (colours, modes, alignment, save/restore, clipping).
#include <memory>
#include <type_traits>
#include <utility>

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

// One setting of a context's state (a colour, a mode, the alignment): the
// value it holds, or `none` when dc is no device context.
template <typename T>
T ReadState(HDC dc, T DcState::*setting, std::type_identity_t<T> none) {
  const DcState* s = StateOf(dc);
  return s ? s->*setting : none;
}

// Sets one setting; answers the value it held before, or `none` when dc is
// no device context.
template <typename T>
T ReplaceState(HDC dc, T DcState::*setting, std::type_identity_t<T> value, std::type_identity_t<T> none) {
  DcState* s = StateOf(dc);
  return s ? std::exchange(s->*setting, value) : none;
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

// Colours keep only their RGB part; a mode other than TRANSPARENT or
// OPAQUE is refused with 0.
COLORREF SetTextColor(HDC dc, COLORREF color) {
  return ReplaceState(dc, &DcState::textColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc) { return ReadState(dc, &DcState::textColor, CLR_INVALID); }

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return ReplaceState(dc, &DcState::bkColor, color & 0xFFFFFF, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc) { return ReadState(dc, &DcState::bkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return ReplaceState(dc, &DcState::bkMode, mode, 0);
}

int GetBkMode(HDC dc) { return ReadState(dc, &DcState::bkMode, 0); }

UINT SetTextAlign(HDC dc, UINT align) { return ReplaceState(dc, &DcState::textAlign, align, 0U); }

UINT GetTextAlign(HDC dc) { return ReadState(dc, &DcState::textAlign, 0U); }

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
