// The seam to the menu manager. The window manager reserves the menu bar
// strip of a top-level window that has a menu and routes to these hooks what
// happens there; the menu manager (menus, their drawing and tracking)
// installs them. Without hooks the strip stays blank and inert.
#pragma once

#include "platform/kernel/types.h"

struct MenuHooks {
  // Draws the menu bar of `hwnd` into `dc`, whose (0, 0) is the strip's
  // top-left corner; `strip` is the strip in the same coordinates.
  void (*paintMenuBar)(HWND hwnd, HMENU menu, HDC dc, const RECT& strip) = nullptr;
  // A left press on the strip at `stripPoint`; runs the menu's own tracking
  // loop and sends WM_COMMAND for a chosen item.
  void (*trackMenuBar)(HWND hwnd, HMENU menu, POINT stripPoint) = nullptr;
  // Alt or F10 (WM_SYSCOMMAND SC_KEYMENU); `key` is the character typed
  // with Alt, or 0.
  void (*keyboardMenu)(HWND hwnd, HMENU menu, WORD key) = nullptr;
  // Loads the menu a class names (WNDCLASS::lpszMenuName), 0 if none.
  HMENU (*loadClassMenu)(HINSTANCE instance, LPCSTR name) = nullptr;
  // Frees a menu when its window is destroyed.
  void (*destroyMenu)(HMENU menu) = nullptr;
};

// Installs the hooks (nullptr removes them).
void SetMenuHooks(const MenuHooks* hooks);
