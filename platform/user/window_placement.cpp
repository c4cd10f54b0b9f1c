// Showing, placing and finding windows; coordinates; native windows.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/user/resources/icons.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// Shows, hides, moves, stacks and finds windows, and keeps the display's native windows in step
// with the records. ShowWindow goes through ApplyState to SetWindowRectInternal, which MoveWindow
// and SetWindowPos use too; it stores the rectangle, marks what needs repainting, places the
// native window and reports through SendSizeAndMove. The sibling lists and TopLevels run front to
// back, so stacking means reordering a list, and hit tests take the first match. Messages sent on
// the way may destroy the window, so a Window pointer has to be looked up again after them.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

NativeShowState NativeStateOf(ShowState state) {
  switch (state) {
    case ShowState::Minimized: return NativeShowState::Minimized;
    case ShowState::Maximized: return NativeShowState::Maximized;
    default: return NativeShowState::Normal;
  }
}

// A maximised child fills its parent's client area, given in the parent's client coordinates and
// so starting at 0,0. A top-level window takes the whole screen.
RECT MaximizedRect(const Window& w) {
  if (w.parent) {
    const Window* p = Find(w.parent);
    const RECT c = ClientRectInParent(*p);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
  }
  const SIZE screen = Display().ScreenSize();
  return RECT{0, 0, screen.cx, screen.cy};
}

void ApplyState(Window& w, ShowState state) {
  if (state == w.state) return;
  // Saved only when leaving Normal, so going from maximised to minimised does not overwrite it. A
  // window at 10,10,210,110 that is maximised on a 640 by 480 screen gets 0,0,640,480; minimising
  // keeps that rectangle, and restoring brings back 10,10,210,110.
  if (w.state == ShowState::Normal) w.normalRect = w.rect;
  w.state = state;
  RECT target = w.rect;
  if (state == ShowState::Normal) target = w.normalRect;
  if (state == ShowState::Maximized) target = MaximizedRect(w);
  SetWindowRectInternal(w, target);
}

}  // namespace

namespace wm {

// The client rectangle is taken before the first message and the handle is kept aside, so nothing
// here touches `w` after a WM_SIZE handler may have destroyed it. Width and height, then left and
// top, are packed as two words each.
void SendSizeAndMove(Window& w) {
  const HWND h = w.handle;
  const RECT c = ClientRectInParent(w);
  const WPARAM kind = w.state == ShowState::Minimized   ? SIZE_MINIMIZED
                      : w.state == ShowState::Maximized ? SIZE_MAXIMIZED
                                                        : SIZE_RESTORED;
  SendMessage(h, WM_SIZE, kind,
              MAKELPARAM(static_cast<WORD>(c.right - c.left), static_cast<WORD>(c.bottom - c.top)));
  if (Find(h)) SendMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(c.left), static_cast<WORD>(c.top)));
}

void CreateNative(Window& top) {
  NativeWindowShape shape;
  shape.id = top.handle;
  shape.title = top.text;
  shape.outer = top.rect;
  shape.surfaceSize = SurfaceSize(top);
  shape.resizable = (top.style & WS_THICKFRAME) != 0;
  // WS_CAPTION is made of two bits, so both must be set; a plain border shares one of them and has
  // no caption.
  shape.hasCaption = (top.style & WS_CAPTION) == WS_CAPTION;
  shape.owner = top.owner;
  Display().CreateNativeWindow(shape);
  // Set before the frame is dealt with, because SyncNativePlacement does nothing for a window
  // without it.
  top.native = true;
  // Where a window manager frames the window, its frame replaces the
  // platform's: the same outer rectangle leaves the surface what the
  // frame does not take, and GetClientRect says what the screen shows.
  NativeFrame frame;
  if (Display().WindowManagerFrame(top.handle, &frame)) {
    top.hasManagerFrame = true;
    top.managerFrame = Insets{frame.left, frame.top, frame.right, frame.bottom, 0, 0};
    ResizeSurface(top);
    SyncNativePlacement(top);
  }
  // The class icon becomes the native window's icon (taskbar, title bar).
  Surface image;
  std::vector<bool> mask;
  if (top.cls && top.cls->wc.hIcon && GetIconImage(top.cls->wc.hIcon, &image, &mask))
    Display().SetIcon(top.handle, image, mask);
}

void SyncNativePlacement(Window& top) {
  if (top.native) Display().Place(top.handle, top.rect, SurfaceSize(top));
}

void InvalidateTree(Window& w) {
  w.frameDirty = true;
  // The oversized rectangle stands for the whole client area, whatever its size.
  InvalidateClient(w, RECT{0, 0, 0x7FFF, 0x7FFF}, true);
  for (HWND child : w.children)
    if (Window* c = Find(child)) InvalidateTree(*c);
}

void SetWindowRectInternal(Window& w, const RECT& rect) {
  const RECT old = w.rect;
  // An unchanged rectangle ends here, with no repainting and no messages.
  if (old.left == rect.left && old.top == rect.top && old.right == rect.right && old.bottom == rect.bottom) return;
  const bool sized = (old.right - old.left) != (rect.right - rect.left) || (old.bottom - old.top) != (rect.bottom - rect.top);
  const bool visible = IsVisibleTree(w);
  if (w.parent) {
    Window* top = TopLevelOf(&w);
    // The old place is exposed before the rectangle changes; afterwards its position would be
    // lost.
    if (visible) ExposeSurfaceArea(*top, WindowRectInSurface(w));
    w.rect = rect;
    if (visible) InvalidateTree(w);
  } else {
    w.rect = rect;
    // A top-level window that only moves keeps its surface and its contents; a new size needs a
    // new surface and a full repaint.
    if (sized) {
      ResizeSurface(w);
      InvalidateTree(w);
    }
    SyncNativePlacement(w);
  }
  // Last, because the handlers may destroy the window. Callers must not use their pointer
  // afterwards without a new lookup.
  if (w.created) SendSizeAndMove(w);
}

}  // namespace wm

// Returns whether the window was visible before, not whether the call worked. Visible here means
// the window's own style bit; hidden parents do not count.
BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const bool wasVisible = (w->style & WS_VISIBLE) != 0;
  const bool top = w->parent == 0;

  if (command == SW_HIDE) {
    if (!wasVisible) return FALSE;
    // Sent while the window still has WS_VISIBLE, so the handler sees it as it was.
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    w = Find(hwnd);
    if (!w) return TRUE;
    // A child leaves a hole in the shared surface that must be repainted; a top-level window is
    // simply hidden by the display.
    if (w->parent) ExposeSurfaceArea(*TopLevelOf(w), WindowRectInSurface(*w));
    w->style &= ~WS_VISIBLE;
    if (top) {
      Display().SetShowState(hwnd, NativeShowState::Hidden);
      if (GetActiveWindow() == hwnd) ActivateOtherThan(hwnd);
    }
    const HWND focus = GetFocus();
    // Focus inside the hidden window goes to the parent for a child, and to no window for a
    // top-level one.
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) SetFocus(top ? 0 : GetParent(hwnd));
    if (Find(hwnd)) NotifyWinEvent(EVENT_OBJECT_HIDE, hwnd, 0);
    return TRUE;
  }

  // SW_SHOW and SW_SHOWNA keep the state the window has, so a maximised window that was hidden
  // comes back maximised.
  ShowState state = w->state;
  bool activate = true;
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE: state = ShowState::Normal; break;
    case SW_SHOWNOACTIVATE: state = ShowState::Normal; activate = false; break;
    case SW_SHOWMINIMIZED: state = ShowState::Minimized; break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: state = ShowState::Minimized; activate = false; break;
    case SW_SHOWMAXIMIZED: state = ShowState::Maximized; break;
    case SW_SHOW: break;
    case SW_SHOWNA: activate = false; break;
    // An unknown command leaves before anything has been sent or changed.
    default: return FALSE;
  }
  if (!wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    w = Find(hwnd);
    if (!w) return FALSE;
  }
  // Read before ApplyState overwrites it; the focus decision at the end needs it.
  const bool wasMinimized = w->state == ShowState::Minimized;
  // The display learns the new state before the new rectangle: a window
  // manager maximises and restores by itself, and the rectangle it restores
  // to must stay the normal one, not the maximised one sent after it.
  if (top) Display().SetShowState(hwnd, NativeStateOf(state));
  ApplyState(*w, state);
  w = Find(hwnd);
  if (!w) return FALSE;
  if (!wasVisible) {
    // Set only after the new rectangle is in place, so the change of place does not paint a window
    // that is not yet shown; the whole tree is invalidated once instead.
    w->style |= WS_VISIBLE;
    InvalidateTree(*w);
    NotifyWinEvent(EVENT_OBJECT_SHOW, hwnd, 0);
  }
  if (top) {
    // Only SW_MINIMIZE passes activation on. SW_SHOWMINNOACTIVE leaves the active window as it is.
    if (command == SW_MINIMIZE && GetActiveWindow() == hwnd) ActivateOtherThan(hwnd);
    if (activate) {
      if (GetActiveWindow() != hwnd) {
        SetActiveWindow(hwnd);
      } else if (wasMinimized && w->state != ShowState::Minimized && GetFocus() == 0) {
        SetFocus(hwnd);
      }
    }
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && IsVisibleTree(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->state == ShowState::Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->state == ShowState::Maximized ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // A reference to the live list, so the erase and insert below reorder the real siblings.
  std::vector<HWND>& list = w->parent ? Find(w->parent)->children : TopLevels();
  list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
  list.insert(list.begin(), hwnd);
  if (w->parent) {
    if (IsVisibleTree(*w)) InvalidateTree(*w);
    return TRUE;
  }
  Display().Raise(hwnd);
  // A hidden top-level window is restacked but not activated.
  if (w->style & WS_VISIBLE) SetActiveWindow(hwnd);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  // A minimised or maximised window stays where it is. The rectangle is kept for the next restore,
  // and no size or move message goes out now.
  if (w->state != ShowState::Normal) {
    w->normalRect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    return TRUE;
  }
  SetWindowRectInternal(*w, RECT{x, y, x + std::max(0, width), y + std::max(0, height)});
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& list = w->parent ? Find(w->parent)->children : TopLevels();
    // Taken out first, so that the place found for `insertAfter` is not shifted by the window's
    // own entry.
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
    if (insertAfter == HWND_TOP) {
      list.insert(list.begin(), hwnd);
    } else if (insertAfter == HWND_BOTTOM) {
      list.push_back(hwnd);
    } else {
      auto it = std::find(list.begin(), list.end(), insertAfter);
      // Goes directly behind `insertAfter`: with A, B, C in the list, placing A after B gives B,
      // A, C. A handle that is not a sibling sends the window to the bottom.
      list.insert(it == list.end() ? list.end() : it + 1, hwnd);
    }
    if (w->parent && IsVisibleTree(*w)) InvalidateTree(*w);
    if (!w->parent && insertAfter == HWND_TOP) Display().Raise(hwnd);
  }
  RECT r = w->rect;
  // Position and size are independent. A window at 10,10,110,60 moved to 50,20 with SWP_NOSIZE
  // becomes 50,20,150,70; the size step measures from the corner already moved.
  if (!(flags & SWP_NOMOVE)) r = Offset(r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) {
    r.right = r.left + std::max(0, width);
    r.bottom = r.top + std::max(0, height);
  }
  SetWindowRectInternal(*w, r);
  // Showing and hiding come after the new rectangle, and go by handle because the size messages
  // may have destroyed the window.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  const RECT c = ClientRectInParent(*w);
  *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
  return TRUE;
}

// `rect` of a child is relative to its parent, so only its width and height are used, added to the
// origin on the screen.
BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  Window* w = Find(hwnd);
  if (!w || !rect) return FALSE;
  const POINT o = WindowOriginOnScreen(*w);
  *rect = RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
  return TRUE;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  const POINT o = ClientOriginOnScreen(*w);
  point->x += o.x;
  point->y += o.y;
}

void ScreenToClient(HWND hwnd, POINT* point) {
  Window* w = Find(hwnd);
  if (!w || !point) return;
  const POINT o = ClientOriginOnScreen(*w);
  point->x -= o.x;
  point->y -= o.y;
}

// Goes by way of the screen, and a handle of 0 stands for the screen itself. With client origins
// at 100,50 and 30,20, the point 5,5 becomes 105,55 and then 75,35.
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  for (UINT i = 0; i < count; ++i) {
    if (from) ClientToScreen(from, &points[i]);
    if (to) ScreenToClient(to, &points[i]);
  }
}

namespace {

// The deepest visible, non-minimised descendant of `w` under a screen point.
HWND Deepest(Window& w, POINT screen) {
  const POINT origin = ClientOriginOnScreen(w);
  const RECT c = ClientRectInParent(w);
  const RECT client{origin.x, origin.y, origin.x + c.right - c.left, origin.y + c.bottom - c.top};
  // A point on the frame or caption belongs to the window itself, so its children are not asked.
  if (!Contains(client, screen)) return w.handle;
  for (HWND child : w.children) {
    Window* cw = Find(child);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    const POINT o = WindowOriginOnScreen(*cw);
    const RECT r{o.x, o.y, o.x + cw->rect.right - cw->rect.left, o.y + cw->rect.bottom - cw->rect.top};
    // The frontmost visible child under the point decides; siblings behind it are not tried.
    if (Contains(r, screen)) return Deepest(*cw, screen);
  }
  return w.handle;
}

}  // namespace

HWND WindowFromPoint(POINT screen) {
  for (HWND top : TopLevels()) {
    Window* w = Find(top);
    // A minimised window is passed over explicitly, because minimising leaves its rectangle at the
    // former place and size.
    if (!w || !(w->style & WS_VISIBLE) || w->state == ShowState::Minimized) continue;
    if (Contains(w->rect, screen)) return Deepest(*w, screen);
  }
  return 0;
}

// Looks at direct children only and, unlike WindowFromPoint, counts hidden ones too. Child
// rectangles are already in the parent's client coordinates, so no conversion is needed. Outside
// the client area the answer is 0; inside it with no child there, the parent itself.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
  Window* p = Find(parent);
  if (!p) return 0;
  RECT client;
  GetClientRect(parent, &client);
  if (!Contains(client, clientPoint)) return 0;
  for (HWND child : p->children) {
    Window* c = Find(child);
    if (c && Contains(c->rect, clientPoint)) return child;
  }
  return parent;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  // Walks a copy, since the callback may create, destroy or restack windows. Windows destroyed
  // meanwhile are skipped, new ones are not visited.
  const std::vector<HWND> tops = TopLevels();
  for (HWND h : tops)
    if (Find(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

namespace {

// Reports each child before its own descendants. False means the callback asked to stop, and it
// ends the walk at every level; a parent that no longer exists counts as finished, not as stopped.
bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* p = Find(parent);
  if (!p) return true;
  const std::vector<HWND> children = p->children;
  for (HWND h : children) {
    if (!Find(h)) continue;
    if (!proc(h, lParam)) return false;
    if (!EnumDescendants(h, proc, lParam)) return false;
  }
  return true;
}

}  // namespace

// A handle without a window makes no calls and returns TRUE; FALSE means a missing callback or one
// that stopped the walk.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Child and owner are answered before the sibling list is fetched, as they do not depend on it.
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const std::vector<HWND>& list = w->parent ? Find(w->parent)->children : TopLevels();
  auto it = std::find(list.begin(), list.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return list.empty() ? 0 : list.front();
    case GW_HWNDLAST: return list.empty() ? 0 : list.back();
    // Next means further back and previous further forward. In the list A, B, C the window after B
    // is C and the one before it is A; past either end the answer is 0.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? 0 : *(it - 1);
    default: return 0;
  }
}

HWND GetTopWindow(HWND hwnd) {
  // A handle of 0 stands for the desktop, whose children are the top-level windows.
  if (!hwnd) return TopLevels().empty() ? 0 : TopLevels().front();
  return GetWindow(hwnd, GW_CHILD);
}

// Screen sizes come from the display at each call; the other measures are fixed pixel values, and
// an index not listed gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return Display().ScreenSize().cx;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN: return Display().ScreenSize().cy;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION:
    case SM_CYMENU: return 18;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXMIN: return 100;
    case SM_CYMIN: return 26;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}
