// The menu bar and the popup window: layout and drawing in the period's
// look (white menus, black text, the open or chosen item in the highlight
// colour, grey text for grayed items).
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/menus/menu_internal.h"
#include "platform/user/window_state.h"

namespace menus {
namespace {

// Bar layout, popup layout and drawing share these pixel sizes, so a change moves the clickable
// areas together with the picture.
constexpr int kBarPadding = 8;     // either side of a bar item's text
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 9;
constexpr int kCheckSpace = 18;    // left of a popup item's text
constexpr int kKeyGap = 24;        // between an item's text and its key text
constexpr const char* kPopupClass = "#32768";

// Measures one line against a screen DC borrowed for the call. DT_CALCRECT makes DrawText grow the
// empty rectangle to the text instead of drawing. DT_NOPREFIX is left out, as it is where the
// labels are drawn, so both treat an ampersand alike.
int TextWidth(const std::string& text) {
  if (text.empty()) return 0;
  const HDC dc = GetDC(0);
  RECT r{0, 0, 0, 0};
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  ReleaseDC(0, dc);
  return r.right - r.left;
}

// "Text\tKey" -> {"Text", "Key"}.
std::pair<std::string, std::string> Split(const std::string& text) {
  const std::size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, ""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// Kept per popup window from ShowPopup on. The rows are in client coordinates and run parallel to
// the menu's items, so one index serves both; a highlight of -1 means no row is lit.
struct PopupState {
  HMENU menu = 0;
  int highlight = -1;
  std::vector<RECT> rows;
  int keyColumn = 0;
};

// BeginPaint and EndPaint run even when the window has no state or its menu is gone. The window
// then shows an empty framed box and its paint request is still settled.
void PaintPopup(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  const PopupState* popup = FindWindowState<PopupState>(hwnd);
  const Menu* m = popup ? FindMenu(popup->menu) : nullptr;
  if (m) {
    const PopupState& s = *popup;
    SetBkMode(dc, TRANSPARENT);
    // The rows were laid out when the popup opened, while the item list is read afresh and may
    // have changed length since. The shorter of the two ends the loop.
    for (std::size_t i = 0; i < m->items.size() && i < s.rows.size(); ++i) {
      const Item& item = m->items[i];
      RECT row = s.rows[i];
      if (item.Separator()) {
        const int y = (row.top + row.bottom) / 2;
        RECT line{row.left, y, row.right, y + 1};
        FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
        continue;
      }
      const bool lit = static_cast<int>(i) == s.highlight;
      if (lit) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
      // Gray wins over the highlight: a lit grayed row gets the highlight background but keeps
      // gray text.
      SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
      const auto [text, key] = Split(item.text);
      RECT textRect{row.left + kCheckSpace, row.top, row.right, row.bottom};
      DrawText(dc, text.c_str(), -1, &textRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
      if (!key.empty()) {
        RECT keyRect{row.left + s.keyColumn, row.top, row.right, row.bottom};
        // The key text is drawn literally, so an ampersand in it is a character and not an
        // underline mark.
        DrawText(dc, key.c_str(), -1, &keyRect, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
      }
      if (item.flags & MF_CHECKED) {
        // A small tick: two strokes.
        const HBRUSH ink = GetSysColorBrush(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        const int x = row.left + 5, y = (row.top + row.bottom) / 2;
        // The first stroke falls to the right and the second rises from its end. For a row from y
        // 1 to 19, y is 10: the three left columns start at 9, 10 and 11, and the next six climb
        // from 11 to 6.
        for (int k = 0; k < 3; ++k) {
          RECT a{x + k, y + k - 1, x + k + 1, y + k + 1};
          FillRect(dc, &a, ink);
        }
        for (int k = 0; k < 6; ++k) {
          RECT b{x + 3 + k, y + 1 - k, x + 4 + k, y + 3 - k};
          FillRect(dc, &b, ink);
        }
      }
      if (item.popup) {
        RECT arrow{row.right - 12, row.top, row.right - 4, row.bottom};
        DrawText(dc, ">", 1, &arrow, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      }
    }
  }
  EndPaint(hwnd, &ps);
}

LRESULT PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: PaintPopup(hwnd); return 0;
    // Claims the erase as done, because PaintPopup fills the whole client area itself; erasing
    // first would only add flicker.
    case WM_ERASEBKGND: return 1;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = PopupProc;
  wc.lpszClassName = kPopupClass;
  RegisterClass(&wc);  // fails harmlessly when already there
}

}  // namespace

// Lays the items side by side from x 0. Painting, hit testing and popup placement all call this,
// so they agree on where an item is. Text widths of 30 and 40 give the spans 0 to 46 and 46 to
// 102. The height stops one pixel short of the strip to leave its bottom line uncovered.
std::vector<RECT> BarItemRects(const Menu& menu) {
  std::vector<RECT> rects;
  int x = 0;
  for (const Item& item : menu.items) {
    const int w = TextWidth(item.text) + 2 * kBarPadding;
    rects.push_back(RECT{x, 0, x + w, kBarHeight - 1});
    x += w;
  }
  return rects;
}

void PaintBar(HWND hwnd, HMENU menu, HDC dc, const RECT& strip) {
  FillRect(dc, &strip, GetSysColorBrush(COLOR_MENU));
  RECT line{strip.left, strip.bottom - 1, strip.right, strip.bottom};
  FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
  const Menu* m = FindMenu(menu);
  if (!m) return;
  const std::vector<RECT> rects = BarItemRects(*m);
  const int lit = HighlightedBarItem(hwnd);
  SetBkMode(dc, TRANSPARENT);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    // The rectangles start at the strip's corner, so they are shifted to wherever the strip lies
    // in this DC.
    OffsetRect(&r, strip.left, strip.top);
    const Item& item = m->items[i];
    const bool on = static_cast<int>(i) == lit;
    if (on) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    const bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : on ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
    DrawText(dc, item.text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
}

// Returns 0 for an unknown menu or a failed window creation. Items are walked twice because a
// row's right edge depends on the widest text and key of the whole menu.
HWND ShowPopup(HWND owner, HMENU popup, POINT at) {
  const Menu* m = FindMenu(popup);
  if (!m) return 0;
  RegisterPopupClass();
  int textW = 0, keyW = 0, h = 2;
  PopupState state;
  state.menu = popup;
  for (const Item& item : m->items) {
    const auto [text, key] = Split(item.text);
    textW = std::max(textW, TextWidth(text));
    keyW = std::max(keyW, TextWidth(key));
  }
  // The key column takes room only if some item has a key text. A widest text of 80 and key of 20
  // give 18 + 80 + 44 + 18 + 2 = 162; without keys it is 118.
  const int width = kCheckSpace + textW + (keyW ? kKeyGap + keyW : 0) + kCheckSpace + 2;
  state.keyColumn = 1 + kCheckSpace + textW + kKeyGap;
  for (const Item& item : m->items) {
    const int rowH = item.Separator() ? kSeparatorHeight : kItemHeight;
    // With h starting at 2, the first row begins at y 1, just inside the frame; an ordinary one
    // ends at 19, where the next begins.
    state.rows.push_back(RECT{1, h - 1, width - 1, h - 1 + rowH});
    h += rowH;
  }
  RECT client;
  GetClientRect(owner, &client);
  // Pushes the popup left when it would pass the owner's right edge: in a client 640 wide, a popup
  // of 162 starts at 478 at most. If the owner is narrower than the popup, the left edge wins.
  const int x = std::max(0, std::min<int>(at.x, client.right - width));
  // Created without WS_VISIBLE so that the state is attached before the first paint needs it.
  const HWND hwnd = CreateWindowEx(0, kPopupClass, "", WS_CHILD | WS_CLIPSIBLINGS, x, at.y, width, h + 1, owner, 0, 0,
                                   nullptr);
  if (!hwnd) return 0;
  ResetWindowState<PopupState>(hwnd, std::move(state));
  // Raises the popup above its siblings and shows it without activating it, leaving the activation
  // where it was.
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateWindow(hwnd);
  return hwnd;
}

void SetPopupHighlight(HWND popupWindow, int item) {
  PopupState* s = FindWindowState<PopupState>(popupWindow);
  // An unchanged highlight returns early, so mouse moves within one row cause no repaint.
  if (!s || s->highlight == item) return;
  s->highlight = item;
  InvalidateRect(popupWindow, nullptr, FALSE);
  UpdateWindow(popupWindow);
}

int PopupHighlight(HWND popupWindow) {
  const PopupState* s = FindWindowState<PopupState>(popupWindow);
  return s ? s->highlight : -1;
}

// Separators and grayed rows are reported like others; whether the item may be chosen is decided
// by the caller. PtInRect leaves out the bottom edge, so a point on the border of two rows belongs
// to the lower one.
int PopupItemAt(HWND popupWindow, POINT p) {
  const PopupState* s = FindWindowState<PopupState>(popupWindow);
  if (!s) return -1;
  for (std::size_t i = 0; i < s->rows.size(); ++i)
    if (PtInRect(&s->rows[i], p)) return static_cast<int>(i);
  return -1;
}

}  // namespace menus
