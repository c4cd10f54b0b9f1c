// The menu manager's records and the drawing and tracking it shares
// between its files (internal).
#pragma once

#include <string>
#include <vector>

#include "platform/user/menus/menus.h"
#include "platform/user/mnemonic_key.h"

namespace menus {

struct Item {
  UINT flags = 0;
  WORD id = 0;
  HMENU popup = 0;
  std::string text;
  bool Separator() const { return (flags & MF_SEPARATOR) != 0; }
  bool Selectable() const { return !Separator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu {
  bool isPopup = false;
  std::vector<Item> items;
};

Menu* FindMenu(HMENU menu);
// The mnemonic of an item text ("&x"), the whole character after the mark
// in either case (mnemonic_key.h), or 0.
MnemonicKey Mnemonic(const std::string& text);

// Bar geometry in surface coordinates of the strip (0, 0 top-left).
constexpr int kBarHeight = 18;
std::vector<RECT> BarItemRects(const Menu& menu);
void PaintBar(HWND hwnd, HMENU menu, HDC dc, const RECT& strip);

// The popup window: a child of the top-level window drawn above its other
// children while the menu is open.
HWND ShowPopup(HWND owner, HMENU popup, POINT clientTopLeft);
void SetPopupHighlight(HWND popupWindow, int item);
int PopupItemAt(HWND popupWindow, POINT client);
int PopupHighlight(HWND popupWindow);

// Tracking state read by the bar painter.
int HighlightedBarItem(HWND hwnd);

// The tracking loop (mouse or keyboard entry).
void TrackFromMouse(HWND hwnd, HMENU menu, POINT stripPoint);
void TrackFromKeyboard(HWND hwnd, HMENU menu, WORD key);

}  // namespace menus
