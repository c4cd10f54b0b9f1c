// Update areas, WM_PAINT, device contexts for windows, and presenting
// changed framebuffer areas to the display.
#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "platform/display/display.h"
#include "platform/gdi/device_target.h"
#include "platform/gdi/gdi.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// Entries last from the opening of a context to CloseContext. They hold window handles, not
// pointers, so a window destroyed in between is simply not found.
std::unordered_map<HDC, OpenContext>& OpenContexts() { return Ctx().painting.openContexts; }

// Least time between two presents made through PresentIfDue, about 60 a second.
constexpr auto kFrame = std::chrono::milliseconds(16);

// Without a surface this is empty, which makes MarkDirty ignore such a window.
RECT SurfaceBounds(const Window& top) {
  return RECT{0, 0, top.surface ? top.surface->width : 0, top.surface ? top.surface->height : 0};
}

POINT Minus(POINT a, POINT b) { return POINT{a.x - b.x, a.y - b.y}; }

// The drawable parts of a window's client area (or whole window), in
// surface coordinates: inside every ancestor's client area, minus visible
// children (client only) and minus visible siblings above it and above each
// of its ancestors.
std::vector<RECT> VisibleClip(const Window& w, bool client) {
  std::vector<RECT> pieces;
  if (!IsVisibleTree(w)) return pieces;
  const Window* top = TopLevelOf(const_cast<Window*>(&w));
  if (!top->surface) return pieces;
  RECT base = client ? ClientRectInSurface(w) : WindowRectInSurface(w);
  base = Intersection(base, SurfaceBounds(*top));
  // Clipping by each ancestor in turn keeps a grandchild from drawing outside a small parent that
  // lies in a larger one.
  for (const Window* a = w.parent ? Find(w.parent) : nullptr; a; a = a->parent ? Find(a->parent) : nullptr)
    base = Intersection(base, ClientRectInSurface(*a));
  if (IsEmpty(base)) return pieces;
  pieces.push_back(base);
  if (client) {
    for (HWND child : w.children)
      if (const Window* c = Find(child); c && (c->style & WS_VISIBLE)) SubtractAll(pieces, WindowRectInSurface(*c));
  }
  // Children are listed from the top down, so those before `cur` cover it and the loop stops at
  // `cur` itself. In a list A, B, C, window B loses the area of A but not of C. Climbing on
  // repeats this for whatever covers an ancestor.
  for (const Window* cur = &w; cur->parent; cur = Find(cur->parent)) {
    const Window* parent = Find(cur->parent);
    for (HWND sibling : parent->children) {
      if (sibling == cur->handle) break;
      if (const Window* s = Find(sibling); s && (s->style & WS_VISIBLE)) SubtractAll(pieces, WindowRectInSurface(*s));
    }
  }
  return pieces;
}

RECT Bounds(const std::vector<RECT>& rects) {
  RECT b{};
  for (const RECT& r : rects) b = Union(b, r);
  return b;
}

// The drawing origin is the client or window corner in surface coordinates, so the caller draws
// from 0,0. The context is recorded with its clip's bounds, which CloseContext needs later.
HDC MakeContext(Window& w, bool client, const RECT* limitClient) {
  Window* top = TopLevelOf(&w);
  std::vector<RECT> clip = VisibleClip(w, client);
  const POINT origin = client ? Minus(ClientOriginOnScreen(w), SurfaceOriginOnScreen(*top))
                              : Minus(WindowOriginOnScreen(w), SurfaceOriginOnScreen(*top));
  if (limitClient) {
    // The limit arrives in client coordinates while the clip is in surface coordinates, so it is
    // shifted before they are intersected.
    const RECT limit = Offset(*limitClient, origin.x, origin.y);
    std::vector<RECT> limited;
    for (const RECT& r : clip)
      if (RECT i = Intersection(r, limit); !IsEmpty(i)) limited.push_back(i);
    clip.swap(limited);
  }
  DeviceTarget target;
  target.surface = top->surface.get();
  target.origin = origin;
  target.clip = clip;
  const HDC dc = CreateDeviceContextFor(target);
  const RECT bounds = Bounds(clip);
  OpenContexts()[dc] = OpenContext{w.handle, top->handle, bounds};
  // Marked at opening so that a present in the middle of the drawing shows what is there so far.
  // That present empties the dirty list, which is why CloseContext marks the same bounds again.
  MarkDirty(*top, bounds);
  return dc;
}

void CloseContext(HDC dc) {
  auto& open = OpenContexts();
  auto it = open.find(dc);
  // Contexts made for a null window are not recorded, so they are destroyed without marking
  // anything.
  if (it != open.end()) {
    if (Window* top = Find(it->second.top)) MarkDirty(*top, it->second.bounds);
    open.erase(it);
  }
  DestroyDeviceContext(dc);
}

}  // namespace

namespace wm {

// The top-level window must have a surface. The context is recorded like those of MakeContext, so
// ReleaseDC closes it and marks the strip dirty.
HDC MenuStripContext(Window& top, RECT* strip) {
  const Insets in = NonClientInsets(top);
  const RECT r{0, 0, top.surface->width, std::min(in.menu, top.surface->height)};
  if (strip) *strip = r;
  DeviceTarget target;
  target.surface = top.surface.get();
  target.origin = POINT{0, 0};
  if (!IsEmpty(r) && IsVisibleTree(top)) target.clip.push_back(r);
  const HDC dc = CreateDeviceContextFor(target);
  OpenContexts()[dc] = OpenContext{top.handle, top.handle, r};
  MarkDirty(top, r);
  return dc;
}

RECT WindowRectInSurface(const Window& w) {
  const Window* top = TopLevelOf(const_cast<Window*>(&w));
  // w.rect is relative to the parent, so it supplies just the size; the position comes from screen
  // origins. A window at 130,90 on a surface at 100,50 begins at 30,40.
  const POINT o = Minus(WindowOriginOnScreen(w), SurfaceOriginOnScreen(*top));
  return RECT{o.x, o.y, o.x + w.rect.right - w.rect.left, o.y + w.rect.bottom - w.rect.top};
}

RECT ClientRectInSurface(const Window& w) {
  const Window* top = TopLevelOf(const_cast<Window*>(&w));
  const POINT o = Minus(ClientOriginOnScreen(w), SurfaceOriginOnScreen(*top));
  const RECT c = ClientRectInParent(w);
  return RECT{o.x, o.y, o.x + c.right - c.left, o.y + c.bottom - c.top};
}

// The update area is one bounding rectangle: adding (90,90,100,100) to (0,0,10,10) gives
// (0,0,100,100). An erase request sticks until BeginPaint or ValidateRect clears it, even if later
// calls ask for none.
void InvalidateClient(Window& w, const RECT& clientRect, bool erase) {
  const RECT c = ClientRectInParent(w);
  const RECT r = Intersection(clientRect, RECT{0, 0, c.right - c.left, c.bottom - c.top});
  if (IsEmpty(r)) return;
  w.update = Union(w.update, r);
  w.updateErase = w.updateErase || erase;
}

// Marks what must be redrawn when `area` of the surface is uncovered. A hidden window ends the
// descent, so its children are skipped too.
void ExposeSurfaceArea(Window& w, const RECT& area) {
  if (!(w.style & WS_VISIBLE)) return;
  const RECT outer = Intersection(WindowRectInSurface(w), area);
  if (IsEmpty(outer)) return;
  const RECT client = ClientRectInSurface(w);
  const RECT inside = Intersection(client, area);
  // If the client part differs from the whole exposed part, some of the frame was uncovered as
  // well.
  if (!(inside.left == outer.left && inside.top == outer.top && inside.right == outer.right &&
        inside.bottom == outer.bottom))
    w.frameDirty = true;
  if (!IsEmpty(inside)) InvalidateClient(w, Offset(inside, -client.left, -client.top), true);
  // Children get the part inside this client area, since nothing of them shows beyond it.
  for (HWND child : w.children)
    if (Window* c = Find(child)) ExposeSurfaceArea(*c, inside);
}

// A dirty frame alone is enough, because BeginPaint, reached through WM_PAINT, is what sends
// WM_NCPAINT.
bool NeedsPaint(const Window& w) { return !IsEmpty(w.update) || w.frameDirty; }

void PaintNow(Window& w) {
  const HWND h = w.handle;
  if (NeedsPaint(w) && IsVisibleTree(w)) SendMessage(h, WM_PAINT, 0, 0);
  // The paint handler may destroy the window, so it is looked up again by handle before its
  // children are read.
  Window* again = Find(h);
  if (!again) return;
  // A copy, because painting a child can add or remove windows while the loop runs.
  const std::vector<HWND> children = again->children;
  for (HWND child : children)
    if (Window* c = Find(child)) PaintNow(*c);
}

void MarkDirty(Window& top, const RECT& rect) {
  const RECT r = Intersection(rect, SurfaceBounds(top));
  if (IsEmpty(r)) return;
  // A paint marks its area once for the erase and once for the drawing: a
  // rectangle already covered is not shown twice, and one that covers
  // others replaces them.
  const auto covers = [](const RECT& outer, const RECT& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
  };
  for (const RECT& d : top.dirty)
    if (covers(d, r)) return;
  std::erase_if(top.dirty, [&](const RECT& d) { return covers(r, d); });
  top.dirty.push_back(r);
  // Bounds the list's length: the 33rd rectangle merges them into one enclosing rectangle, which
  // may present some unchanged pixels.
  if (top.dirty.size() > 32) {
    const RECT all = Bounds(top.dirty);
    top.dirty.assign(1, all);
  }
}

void ResizeSurface(Window& top) {
  const SIZE s = SurfaceSize(top);
  if (top.surface->width == s.cx && top.surface->height == s.cy) return;
  top.surface->Resize(s.cx, s.cy, 0xFFFFFF);
  // Older rectangles could lie outside the new size, so one for the whole surface replaces them.
  top.dirty.assign(1, SurfaceBounds(top));
}

void PresentAll() {
  // Set even without a display, so PresentIfDue waits a full interval before trying again.
  Ctx().painting.lastPresent = std::chrono::steady_clock::now();
  if (!HasDisplay()) return;
  for (HWND h : TopLevels()) {
    Window* top = Find(h);
    // Skipped windows keep their dirty areas for a later present. A non-empty list also implies a
    // surface, since MarkDirty adds nothing without one.
    if (!top || !top->native || top->dirty.empty()) continue;
    Display().Present(h, *top->surface, top->dirty);
    top->dirty.clear();
  }
}

void PresentIfDue() {
  if (std::chrono::steady_clock::now() - Ctx().painting.lastPresent >= kFrame) PresentAll();
}

}  // namespace wm

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // A null window means all top-level windows with their trees; `rect` and `erase` are ignored
  // here.
  if (!hwnd) {
    for (HWND top : TopLevels())
      if (Window* t = Find(top)) InvalidateTree(*t);
    return;
  }
  Window* w = Find(hwnd);
  if (!w) return;
  // With no rectangle given, an oversized one is passed and InvalidateClient cuts it to the client
  // area.
  InvalidateClient(*w, rect ? *rect : RECT{0, 0, 0x7FFF, 0x7FFF}, erase != FALSE);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Find(hwnd);
  if (!w) return;
  // One rectangle cannot have a piece cut out, so validating part of the update area leaves it
  // whole: (0,0,50,100) changes nothing in (0,0,100,100).
  if (!rect || IsEmpty(w->update) ||
      (rect->left <= w->update.left && rect->top <= w->update.top && rect->right >= w->update.right &&
       rect->bottom >= w->update.bottom)) {
    w->update = RECT{};
    w->updateErase = false;
  }
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  return IsEmpty(w->update) ? FALSE : TRUE;
}

void UpdateWindow(HWND hwnd) {
  if (Window* w = Find(hwnd)) PaintNow(*w);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // The order counts: validation can cancel the invalidation just made, and painting comes last so
  // that it sees the result of the other flags.
  if (flags & RDW_INVALIDATE) {
    if (flags & RDW_ALLCHILDREN) InvalidateTree(*w);
    else InvalidateRect(hwnd, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
  }
  if (flags & RDW_FRAME) w->frameDirty = true;
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, rect);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = Find(hwnd);
  if (!w || !ps) return 0;
  if (w->frameDirty) {
    // Cleared before the message, so a frame marked dirty by the handler is kept for the next
    // paint.
    w->frameDirty = false;
    SendMessage(hwnd, WM_NCPAINT, 0, 0);
    w = Find(hwnd);
    if (!w) return 0;
  }
  // Taken after WM_NCPAINT, so areas its handler invalidated are included. Clearing it before the
  // erase and the drawing leaves later invalidations for the next WM_PAINT.
  const RECT paint = w->update;
  const bool erase = w->updateErase;
  w->update = RECT{};
  w->updateErase = false;
  *ps = PAINTSTRUCT{};
  ps->rcPaint = paint;
  ps->hdc = MakeContext(*w, true, &paint);
  ps->fErase = erase ? TRUE : FALSE;
  // fErase stays TRUE when the WM_ERASEBKGND handler returns 0, telling the painter that the
  // background is still to be drawn.
  if (erase && !IsEmpty(paint)) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, ps->hdc, 0) ? FALSE : TRUE;
  return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  // Closing marks the painted bounds dirty, so the drawing reaches the display at a later present.
  if (ps && ps->hdc) CloseContext(ps->hdc);
  // What a window draws may be what it describes of itself.
  NotifyWinEvent(EVENT_OBJECT_PAINTED, hwnd, 0);
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return CreateDeviceContextFor(DeviceTarget{});
  Window* w = Find(hwnd);
  return w ? MakeContext(*w, true, nullptr) : 0;
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return CreateDeviceContextFor(DeviceTarget{});
  Window* w = Find(hwnd);
  return w ? MakeContext(*w, false, nullptr) : 0;
}

// The window is not needed, as the context's own record names its top-level window.
int ReleaseDC(HWND, HDC dc) {
  if (!dc) return 0;
  CloseContext(dc);
  return 1;
}
