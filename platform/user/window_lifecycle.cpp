// Creating and destroying windows.
#include <algorithm>

#include "platform/display/display.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// Creates window records, links them into the window tree and takes them down again.
// CreateWindowEx fills a record and registers it before the first message, because handlers find
// the window by its handle; DestroyWindow runs SendDestroy over the whole tree, then Free.
// Handlers may destroy windows at many of these steps, so pointers are fetched again with Find
// after messages. PlaceDefaults settles CW_USEDEFAULT first: a default x or width also overrides y
// or height, and top-level windows cascade from 16 in steps of 24, the eighth at 184 and the ninth
// back at 16.
void PlaceDefaults(bool child, int& x, int& y, int& width, int& height) {
  if (child) {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    return;
  }
  const SIZE screen = Display().ScreenSize();
  if (x == CW_USEDEFAULT) {
    int& cascade = Ctx().windows.cascade;
    x = 16 + 24 * cascade;
    y = 16 + 24 * cascade;
    cascade = (cascade + 1) % 8;
  }
  if (width == CW_USEDEFAULT) {
    width = screen.cx * 3 / 4;
    height = screen.cy * 3 / 4;
  }
}

// A child's parent must still have a record, since the lookup is dereferenced unchecked; Free
// tests for that before calling.
void Unlink(Window& w) {
  std::vector<HWND>& list = w.parent ? Find(w.parent)->children : TopLevels();
  list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

// WM_DESTROY to the window, then to its children (which still exist).
void SendDestroy(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Told while the window and its children are all still there.
  NotifyWinEvent(EVENT_OBJECT_DESTROY, hwnd, 0);
  Call(*w, WM_DESTROY, 0, 0);
  w = Find(hwnd);
  if (!w) return;
  // A copy, because handlers may add or remove children during the walk.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) {
    // Marked before its WM_DESTROY, so a DestroyWindow call on the child from a handler returns
    // FALSE instead of starting a second teardown.
    if (Window* c = Find(child)) c->destroying = true;
    SendDestroy(child);
  }
}

// WM_NCDESTROY and release, children first.
void Free(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return;
  // Copied because each child's Free takes it out of this very list.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) Free(child);
  w = Find(hwnd);
  if (!w) return;
  Call(*w, WM_NCDESTROY, 0, 0);
  KillWindowTimers(hwnd);
  ForgetWindow(hwnd);
  if (w->parent) {
    if (Find(w->parent)) Unlink(*w);
  } else {
    Unlink(*w);
  }
  if (w->native) Display().DestroyNativeWindow(hwnd);
  // Only a top-level window owns a menu; for a child the menu argument was its id.
  if (!w->parent && w->menu) DestroyWindowMenu(w->menu);
  // The count is lowered while the record still exists: erasing it from AllWindows deletes the
  // Window, and `w` dangles from there on. The handle is released last, when no record is filed
  // under it.
  --w->cls->windowCount;
  AllWindows().erase(hwnd);
  ReleaseHandle(hwnd);
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  auto cls = className ? FindClass(className) : nullptr;
  if (!cls) return 0;
  const bool child = (style & WS_CHILD) != 0;
  Window* parentWindow = parent ? Find(parent) : nullptr;
  // A child needs an existing parent. A top-level window may pass 0, but a parent that is named
  // must exist.
  if ((child && !parentWindow) || (parent && !parentWindow)) return 0;
  if (parentWindow && parentWindow->destroying) return 0;
  const HWND handle = AllocateHandle();
  if (!handle) return 0;

  PlaceDefaults(child, x, y, width, height);
  auto owned = std::make_unique<Window>();
  Window& w = *owned;
  w.handle = handle;
  w.cls = cls;
  w.proc = cls->wc.lpfnWndProc;
  // The show bits are held back, so the window is hidden during WM_NCCREATE and WM_CREATE; the end
  // of this function acts on them. The CREATESTRUCT still carries the full style.
  w.style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w.exStyle = exStyle;
  w.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
  w.normalRect = w.rect;
  w.text = windowName ? windowName : "";
  w.instance = instance;
  w.extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
  if (child) {
    w.parent = parent;
    w.id = menu;
  } else {
    // Ownership is between top-level windows: naming a child as the parent makes that child's
    // top-level window the owner.
    w.owner = parent ? TopLevelOf(parentWindow)->handle : 0;
    w.menu = menu ? menu : (cls->menuName.empty() ? 0 : LoadClassMenu(instance, cls->menuName.c_str()));
  }
  ++cls->windowCount;
  AllWindows()[handle] = std::move(owned);
  // The front of a list is the top of the stacking order. A new child goes below its siblings, a
  // new top-level window above the others.
  if (child)
    parentWindow->children.push_back(handle);
  else
    TopLevels().insert(TopLevels().begin(), handle);
  // Only top-level windows get a surface and a native window; children have their place inside
  // that surface.
  if (!child) {
    w.surface = std::make_unique<Surface>();
    ResizeSurface(w);
    CreateNative(w);
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = child ? menu : w.menu;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;
  const LPARAM createParam = PtrToLParam(&cs);

  // Refusal here releases the window without WM_DESTROY, while -1 from WM_CREATE takes the full
  // DestroyWindow path.
  if (!SendMessage(handle, WM_NCCREATE, 0, createParam)) {
    Free(handle);
    return 0;
  }
  if (SendMessage(handle, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(handle);
    return 0;
  }
  Window* created = Find(handle);
  if (!created) return 0;
  // Until this is set, SetWindowRectInternal sends no WM_SIZE or WM_MOVE, so the first pair comes
  // after WM_CREATE.
  created->created = true;
  SendSizeAndMove(*created);
  if (!Find(handle)) return 0;
  NotifyWinEvent(EVENT_OBJECT_CREATE, handle, 0);
  if (style & WS_VISIBLE) {
    const int command = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
    ShowWindow(handle, command);
  } else if (style & (WS_MAXIMIZE | WS_MINIMIZE)) {
    // Remember the state; it shows when the window is shown.
    created->state = (style & WS_MAXIMIZE) ? ShowState::Maximized : ShowState::Minimized;
  }
  return Find(handle) ? handle : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->destroying) return FALSE;
  // Owned top-level windows (dialogs, message boxes) go with their owner.
  if (!w->parent) {
    // Collected first, because each DestroyWindow changes TopLevels while it would be walked.
    std::vector<HWND> ownedWindows;
    for (HWND top : TopLevels())
      if (Window* t = Find(top); t && t->owner == hwnd) ownedWindows.push_back(top);
    for (HWND o : ownedWindows) DestroyWindow(o);
    w = Find(hwnd);
    if (!w) return TRUE;
  }
  w->destroying = true;
  if (w->style & WS_VISIBLE) {
    // Hiding moves activation and focus away and exposes what lay below.
    w->destroying = false;
    ShowWindow(hwnd, SW_HIDE);
    // A handler run by the hiding may have destroyed the window itself; then the work is done and
    // the answer is still TRUE.
    w = Find(hwnd);
    if (!w) return TRUE;
    w->destroying = true;
  }
  SendDestroy(hwnd);
  Free(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (Find(hwnd)) return TRUE;
  if (hwnd == 0 || hwnd == HWND_BROADCAST) return FALSE;
  // A handle with no record here can still be a window if the installed hooks say so.
  const RemoteWindowHooks* hooks = wm::RemoteHooks();
  return hooks && hooks->isRemoteWindow && hooks->isRemoteWindow(hwnd) ? TRUE : FALSE;
}

// Climbs parent links only: a window is not its own child, and an owned window is not a child of
// its owner.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = Find(hwnd);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

HWND GetParent(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = Find(child);
  Window* p = newParent ? Find(newParent) : nullptr;
  // Only a child can move, and only to an existing window. Refusing the window itself and its
  // descendants keeps the tree free of loops.
  if (!w || !w->parent || !p || p == w || IsChild(child, newParent)) return 0;
  const HWND old = w->parent;
  const bool visible = IsVisibleTree(*w);
  if (visible) {
    Window* top = TopLevelOf(w);
    // Done before unlinking, while the window's coordinates still lead through the old parent.
    ExposeSurfaceArea(*top, WindowRectInSurface(*w));
  }
  Unlink(*w);
  w->parent = newParent;
  p->children.insert(p->children.begin(), child);
  if (IsVisibleTree(*w)) {
    w->frameDirty = true;
    InvalidateRect(child, nullptr, TRUE);
  }
  return old;
}

HWND GetDesktopWindow() { return 0; }
