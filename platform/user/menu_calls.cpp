// The menu bar strip of top-level windows and the calls that reach the
// menu manager through its hooks.
#include "platform/gdi/gdi.h"
#include "platform/user/menu_hooks.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {
const MenuHooks& MenuManager() { return Ctx().hooks.menus; }
}  // namespace

void SetMenuHooks(const MenuHooks* installed) { Ctx().hooks.menus = installed ? *installed : MenuHooks{}; }

HMENU GetMenu(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !w->parent ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Find(hwnd);
  if (!w || w->parent) return FALSE;
  w->menu = menu;
  // The outer size stays, so the drawn area does too; the client area grows
  // or shrinks by the strip.
  InvalidateTree(*w);
  if (w->created) SendSizeAndMove(*w);
  return TRUE;
}

void DrawMenuBar(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w || w->parent || !w->menu) return;
  PaintMenuBar(*w);
}

namespace wm {

void PaintMenuBar(Window& top) {
  if (!top.menu || !IsVisibleTree(top)) return;
  RECT strip;
  const HDC dc = MenuStripContext(top, &strip);
  if (const MenuHooks& hooks = MenuManager(); hooks.paintMenuBar) {
    hooks.paintMenuBar(top.handle, top.menu, dc, strip);
  } else {
    FillRect(dc, &strip, GetSysColorBrush(COLOR_MENU));
    RECT line{strip.left, strip.bottom - 1, strip.right, strip.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
  }
  ReleaseDC(top.handle, dc);
}

void TrackMenuBar(Window& top, POINT stripPoint) {
  if (const MenuHooks& hooks = MenuManager(); hooks.trackMenuBar && top.menu) hooks.trackMenuBar(top.handle, top.menu, stripPoint);
}

void KeyboardMenu(Window& top, WORD key) {
  if (const MenuHooks& hooks = MenuManager(); hooks.keyboardMenu && top.menu) hooks.keyboardMenu(top.handle, top.menu, key);
}

HMENU LoadClassMenu(HINSTANCE instance, const char* name) {
  const MenuHooks& hooks = MenuManager();
  return hooks.loadClassMenu ? hooks.loadClassMenu(instance, name) : 0;
}

void DestroyWindowMenu(HMENU menu) {
  if (const MenuHooks& hooks = MenuManager(); hooks.destroyMenu && menu) hooks.destroyMenu(menu);
}

}  // namespace wm
