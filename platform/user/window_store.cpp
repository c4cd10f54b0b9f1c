#include "platform/user/window_store.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/user/remote_windows_internal.h"
#include "platform/user/wm_context.h"

namespace wm {

namespace {

// Thick and dialog frames, thin border, caption and menu bar, in pixels.
constexpr int kFrame = 4;
constexpr int kBorder = 1;
constexpr int kCaption = 18;
constexpr int kMenuBar = 18;

}  // namespace

std::vector<HWND>& TopLevels() { return Ctx().windows.topLevels; }
std::unordered_map<HWND, std::unique_ptr<Window>>& AllWindows() { return Ctx().windows.records; }

HWND AllocateHandle() {
  if (const RemoteWindowHooks* hooks = RemoteHooks(); hooks && hooks->allocateHandle) {
    if (HWND h = hooks->allocateHandle()) return h;
  }
  // Local numbers skip 0, the special handles and those in use.
  WindowTable& table = Ctx().windows;
  for (int tries = 0; tries < 0x10000; ++tries) {
    HWND h = table.nextLocalHandle++;
    if (table.nextLocalHandle >= 0xFF00) table.nextLocalHandle = 0x0100;
    if (h >= 0x0100 && !table.records.count(h)) return h;
  }
  return 0;
}

void ReleaseHandle(HWND hwnd) {
  if (const RemoteWindowHooks* hooks = RemoteHooks(); hooks && hooks->releaseHandle)
    hooks->releaseHandle(hwnd);
}

Insets NonClientInsets(const Window& w) {
  if (w.hasManagerFrame) {
    Insets in = w.managerFrame;
    if (IsTopLevel(w) && w.menu) in.menu = kMenuBar;
    in.top += in.menu;
    return in;
  }
  Insets in;
  int edge = 0;
  if (w.style & WS_THICKFRAME)
    edge = kFrame;
  else if ((w.exStyle & WS_EX_DLGMODALFRAME) || (w.style & WS_CAPTION) == WS_DLGFRAME)
    edge = kFrame;
  else if (w.style & WS_BORDER)
    edge = kBorder;
  in.left = in.right = in.top = in.bottom = edge;
  // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits must be set; WS_DLGFRAME alone
  // gives a frame without a caption.
  if ((w.style & WS_CAPTION) == WS_CAPTION) in.caption = kCaption;
  if (IsTopLevel(w) && w.menu) in.menu = kMenuBar;
  // A thick-framed top-level window with caption and menu gets top 4 + 18 + 18 = 40.
  in.top += in.caption + in.menu;
  return in;
}

bool IsTopLevel(const Window& w) { return w.parent == 0; }

// Gives nullptr when a parent handle on the way up is not in the table.
Window* TopLevelOf(Window* w) {
  while (w && w->parent) w = Find(w->parent);
  return w;
}

RECT ClientRectInParent(const Window& w) {
  const Insets in = NonClientInsets(w);
  RECT r{w.rect.left + in.left, w.rect.top + in.top, w.rect.right - in.right, w.rect.bottom - in.bottom};
  // A window smaller than its frame gets an empty client area, not an inverted one.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

namespace {

// A point in the client coordinates of `w`'s parent, on the screen.
POINT InParentOnScreen(const Window& w, POINT p) {
  if (w.parent) {
    if (const Window* parent = Find(w.parent)) {
      const POINT o = ClientOriginOnScreen(*parent);
      p.x += o.x;
      p.y += o.y;
    }
  }
  return p;
}

}  // namespace

POINT WindowOriginOnScreen(const Window& w) { return InParentOnScreen(w, POINT{w.rect.left, w.rect.top}); }

POINT ClientOriginOnScreen(const Window& w) {
  const RECT c = ClientRectInParent(w);
  return InParentOnScreen(w, POINT{c.left, c.top});
}

POINT SurfaceOriginOnScreen(const Window& top) {
  const Insets in = NonClientInsets(top);
  // The surface includes the menu bar, so its height comes back off top: 40 - 18 puts the surface
  // 22 below the window's edge.
  return POINT{top.rect.left + in.left, top.rect.top + in.top - in.menu};
}

SIZE SurfaceSize(const Window& top) {
  const Insets in = NonClientInsets(top);
  return SIZE{std::max(0, top.rect.right - top.rect.left - in.left - in.right),
              std::max(0, top.rect.bottom - top.rect.top - in.top - in.bottom + in.menu)};
}

bool IsVisibleTree(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (!(p->style & WS_VISIBLE)) return false;
    // A parent missing from the table ends the walk like a top-level window.
    p = p->parent ? Find(p->parent) : nullptr;
  }
  return true;
}

bool IsEnabledTree(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (p->style & WS_DISABLED) return false;
    p = p->parent ? Find(p->parent) : nullptr;
  }
  return true;
}

LRESULT Call(Window& w, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = w.proc;
  return proc ? proc(w.handle, message, wParam, lParam) : 0;
}

}  // namespace wm
