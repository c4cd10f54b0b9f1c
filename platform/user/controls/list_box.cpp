// The list box: rows of text in the control's font, one highlighted row,
// keyboard and mouse selection, LBS_NOTIFY notifications, LBS_SORT, and a
// vertical scroll bar (WS_VSCROLL) shown while the rows do not all fit.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/scroll_bar.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/mnemonic_key.h"
#include "platform/user/typed_character.h"
#include "platform/user/win_events.h"
#include "platform/user/window_state.h"

namespace controls {
namespace {

// Only WM_TIMER messages with this id drive the scroll repeat; a timer with another id is
// swallowed without effect.
constexpr UINT kRepeatTimer = 0x7F01;  // arrow and page clicks repeat while held
constexpr int kTextIndent = 2;

// What the held mouse button is doing. Rows selects the row under the pointer, ScrollRepeat
// scrolls by `pressedPart` on each timer tick, and Thumb moves `top` with the pointer.
enum class Tracking { None, Rows, ScrollRepeat, Thumb };

// The data of one list window. `selected` is -1 when no row is highlighted, while `caret` still
// names a row, so the keyboard has a place to start again. `top` is changed through SetTop, which
// keeps it in range; LB_RESETCONTENT sets it to 0 directly.
struct ListState {
  std::vector<std::string> rows;
  int selected = -1;
  int top = 0;
  int caret = 0;  // the row with the focus rectangle
  bool focused = false;
  Tracking tracking = Tracking::None;
  ScrollPart pressedPart = ScrollPart::None;
  POINT lastMouse;
  int grab = 0;  // pointer offset inside the thumb
  TypedCharacter typing;  // the bytes of a typed character still arriving
};

DWORD Style(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }
int Count(const ListState& s) { return static_cast<int>(s.rows.size()); }

// Measured anew on each call, so a new font counts at once. The result is at least 1 because
// VisibleRows and RowAt divide by it.
int RowHeight(HWND hwnd) {
  const HDC dc = GetDC(hwnd);
  if (const HFONT font = ControlFont(hwnd)) SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(hwnd, dc);
  return std::max(1, tm.tmHeight);
}

RECT Client(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return r;
}

// Counts whole rows only: a client height of 100 with rows of 16 gives 6, and the strip left over
// does not count. The minimum of 1 keeps paging and scrolling going in a window lower than one
// row.
int VisibleRows(HWND hwnd) { return std::max(1, (Client(hwnd).bottom) / RowHeight(hwnd)); }

bool HasBar(HWND hwnd, const ListState& s) {
  return (Style(hwnd) & WS_VSCROLL) && Count(s) > VisibleRows(hwnd);
}

ScrollRange Range(HWND hwnd, const ListState& s) { return ScrollRange{Count(s), VisibleRows(hwnd), s.top}; }

// The bar reaches one pixel past the client area at the top, right and
// bottom, so that its outline falls on the list box's own border.
VScrollLayout Bar(HWND hwnd, const ListState& s) {
  const RECT c = Client(hwnd);
  const int width = GetSystemMetrics(SM_CXVSCROLL);
  // The right edge of a RECT is exclusive, so the bar keeps its full width: with c.right 100 and a
  // width of 17 it runs from 84 to 101.
  return LayoutVScroll(RECT{c.right - width + 1, c.top - 1, c.right + 1, c.bottom + 1}, Range(hwnd, s));
}

// The part of the client area left for rows. It narrows when the bar appears, so it has to be
// asked for again after the rows or the size change.
RECT RowArea(HWND hwnd, const ListState& s) {
  RECT r = Client(hwnd);
  if (HasBar(hwnd, s)) r.right = Bar(hwnd, s).bar.left;
  return r;
}

// Clamps to 0 .. MaxPos, so the last page stays full: with 10 rows of which 4 fit, a request for 8
// gives 6. Nothing is repainted when `top` stays the same, so a caller that changed the rows
// themselves must repaint on its own.
void SetTop(HWND hwnd, ListState& s, int top) {
  const int clamped = std::clamp(top, 0, Range(hwnd, s).MaxPos());
  if (clamped == s.top) return;
  s.top = clamped;
  Repaint(hwnd);
}

// Scrolls by the least that shows the whole row. With top 2 and 4 visible rows, row 7 gives top 4,
// which shows rows 4 to 7; a row already in view moves nothing.
void ScrollIntoView(HWND hwnd, ListState& s, int row) {
  if (row < 0) return;
  const int visible = VisibleRows(hwnd);
  if (row < s.top) SetTop(hwnd, s, row);
  else if (row >= s.top + visible) SetTop(hwnd, s, row - visible + 1);
}

// Highlights `row` (-1: none). Returns true when the highlight moved.
bool Select(HWND hwnd, ListState& s, int row) {
  if (row < -1 || row >= Count(s)) row = -1;
  // Clearing the highlight leaves the caret row alone; KeyDown starts from it when nothing is
  // selected.
  if (row >= 0) s.caret = row;
  // Comes before the test for an unchanged row, so selecting the highlighted row again still
  // brings it back into view.
  ScrollIntoView(hwnd, s, row);
  if (row == s.selected) return false;
  s.selected = row;
  Repaint(hwnd);
  // Child ids of the event count from 1, so row 0 is reported as 1, and a cleared selection as 0,
  // the list itself.
  NotifyWinEvent(EVENT_OBJECT_SELECTION, hwnd, row + 1);
  return true;
}

// A change the user made: the parent hears of it with LBS_NOTIFY.
void UserSelect(HWND hwnd, ListState& s, int row) {
  // Select has to stand first: it must run whether or not the style asks for notifications. The
  // parent's handler may change or destroy the list, so callers must not rely on their ListState
  // reference afterwards.
  if (Select(hwnd, s, row) && (Style(hwnd) & LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

bool LessNoCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts are needed because tolower is undefined for negative values, which bytes from 0x80
    // up have where char is signed.
    return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
  });
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// Accepts 0 .. Count, where Count appends. A null text becomes an empty row.
int Insert(HWND hwnd, ListState& s, int index, const char* text) {
  if (!text) text = "";
  if (index < 0 || index > Count(s)) return LB_ERR;
  s.rows.insert(s.rows.begin() + index, text);
  // The highlight stays on the same text: with row 2 selected, an insertion at 2 makes it row 3. A
  // selection of -1 is below any valid index and stays.
  if (s.selected >= index) ++s.selected;
  Repaint(hwnd);
  NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, 0);
  return index;
}

// Looks at every row once, starting after `after` and wrapping round, so `after` itself comes
// last: with 5 rows and after 3 the order is 4, 0, 1, 2, 3. An `after` out of range counts as -1
// and starts at row 0. An empty prefix matches the first row looked at.
int Find(const ListState& s, int after, const char* prefix) {
  const int n = Count(s);
  if (!prefix || n == 0) return LB_ERR;
  const int start = (after < -1 || after >= n) ? -1 : after;
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    if (StartsWithNoCase(s.rows[static_cast<std::size_t>(i)], prefix)) return i;
  }
  return LB_ERR;
}

// The next row after `after` whose first character is the typed one, in
// either case, compared whole.
int FindTyped(const ListState& s, int after, MnemonicKey key) {
  const int n = Count(s);
  const int start = (after < -1 || after >= n) ? -1 : after;
  for (int k = 1; k <= n; ++k) {
    const int i = (start + k) % n;
    const std::string& row = s.rows[static_cast<std::size_t>(i)];
    std::size_t length = 1;
    if (!row.empty() && KeyOfCharacter(row, 0, length) == key) return i;
  }
  return LB_ERR;
}

// A WM_CHAR byte: a typed character selects the next row it begins, once
// all its bytes have come.
void Char(HWND hwnd, BYTE byte) {
  ListState* s = FindWindowState<ListState>(hwnd);
  if (!s) return;
  ForEachCharacter(s->typing.Add(byte), [hwnd](std::string_view character) {
    // The parent may have changed or destroyed the list after the one before.
    ListState* now = FindWindowState<ListState>(hwnd);
    if (!now) return false;
    // Single bytes below 0x20 are control characters such as Tab, Enter and Escape, and select
    // nothing.
    if (character.size() > 1 || static_cast<BYTE>(character[0]) >= 0x20) {
      // The search starts after the highlighted row, so typing the same letter again steps through
      // the rows that begin with it and then wraps.
      const int row = FindTyped(*now, now->selected, KeyOfTyped(character));
      if (row != LB_ERR) UserSelect(hwnd, *now, row);
    }
    return true;
  });
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  ListState& s = WindowState<ListState>(hwnd);
  const RECT area = RowArea(hwnd, s);
  const HBRUSH background = ParentColors(hwnd, dc, CTLCOLOR_LISTBOX);
  // Read before the loop, which overwrites the colour in the DC for each row.
  const COLORREF textColor = GetTextColor(dc);
  FillRect(dc, &area, background);
  if (const HFONT font = ControlFont(hwnd)) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  const int h = RowHeight(hwnd);
  // The clipping to the row area must be undone before the bar is painted, because the bar lies
  // outside that area.
  SaveDC(dc);
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  // The test is on the top of a row, so the last row may be cut off by the bottom edge, though
  // VisibleRows does not count it.
  for (int i = s.top, y = 0; i < Count(s) && y < area.bottom; ++i, y += h) {
    const RECT row{area.left, y, area.right, y + h};
    const std::string& text = s.rows[static_cast<std::size_t>(i)];
    if (i == s.selected) {
      FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, IsWindowEnabled(hwnd) ? textColor : GetSysColor(COLOR_GRAYTEXT));
    }
    TextOut(dc, area.left + kTextIndent, y, text.c_str(), static_cast<int>(text.size()));
    if (s.focused && i == s.caret) DrawFocusRect(dc, &row);
  }
  // An empty list has no caret row, so the focus is shown where the first row would be.
  if (s.focused && Count(s) == 0) {
    const RECT row{area.left, 0, area.right, h};
    DrawFocusRect(dc, &row);
  }
  RestoreDC(dc, -1);
  if (HasBar(hwnd, s)) PaintVScroll(dc, Bar(hwnd, s), s.tracking == Tracking::ScrollRepeat ? s.pressedPart : ScrollPart::None);
  EndPaint(hwnd, &ps);
}

// The coordinates are signed: with the mouse captured the pointer can be left of or above the
// client area, and 0xFFFF must read as -1.
POINT MousePoint(LPARAM lParam) {
  return POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

// Above the client area this gives the row before `top`, so a drag upwards scrolls. The case is
// needed because division rounds towards zero: -5 / 16 would give 0, the top row. The result may
// lie outside the rows; callers check or clamp it.
int RowAt(HWND hwnd, const ListState& s, int y) { return s.top + (y < 0 ? -1 : y / RowHeight(hwnd)); }

void ScrollBy(HWND hwnd, ListState& s, ScrollPart part) {
  // A page is one row less than fits, so one row stays in view as context: with 6 visible rows it
  // moves by 5.
  const int page = std::max(1, VisibleRows(hwnd) - 1);
  switch (part) {
    case ScrollPart::LineUp: SetTop(hwnd, s, s.top - 1); break;
    case ScrollPart::LineDown: SetTop(hwnd, s, s.top + 1); break;
    case ScrollPart::PageUp: SetTop(hwnd, s, s.top - page); break;
    case ScrollPart::PageDown: SetTop(hwnd, s, s.top + page); break;
    default: break;
  }
}

void EndTracking(HWND hwnd, ListState& s) {
  if (s.tracking == Tracking::ScrollRepeat) KillTimer(hwnd, kRepeatTimer);
  // Kept before the state is reset; the pressed arrow must be redrawn as released once
  // `pressedPart` is cleared.
  const bool repaint = s.tracking == Tracking::ScrollRepeat;
  s.tracking = Tracking::None;
  s.pressedPart = ScrollPart::None;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (repaint) Repaint(hwnd);
}

// A press on the bar only scrolls and leaves focus and selection alone. A press elsewhere takes
// the focus, selects the row and starts a drag.
void MouseDown(HWND hwnd, ListState& s, POINT p, bool dbl) {
  if (HasBar(hwnd, s)) {
    const VScrollLayout bar = Bar(hwnd, s);
    if (PtInRect(&bar.bar, p)) {
      const ScrollPart part = HitVScroll(bar, p);
      if (part == ScrollPart::None) return;
      s.lastMouse = p;
      SetCapture(hwnd);
      if (part == ScrollPart::Thumb) {
        s.tracking = Tracking::Thumb;
        // Remembers where the thumb was gripped, so that it does not jump under the pointer on the
        // first move.
        s.grab = p.y - bar.thumb.top;
        return;
      }
      s.tracking = Tracking::ScrollRepeat;
      s.pressedPart = part;
      ScrollBy(hwnd, s, part);
      Repaint(hwnd);
      // The first repeat waits 400 ms; WM_TIMER then sets the same timer to 50 ms.
      SetTimer(hwnd, kRepeatTimer, 400, nullptr);
      return;
    }
  }
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // SetFocus reaches the parent through LBN_SETFOCUS, and its handler may destroy the window. `s`
  // is not used from here on; the state is looked up again here and once more after UserSelect.
  if (!IsWindow(hwnd)) return;
  ListState& st = WindowState<ListState>(hwnd);
  const int row = RowAt(hwnd, st, p.y);
  if (row >= 0 && row < Count(st)) UserSelect(hwnd, st, row);
  if (!IsWindow(hwnd)) return;
  ListState& again = WindowState<ListState>(hwnd);
  again.tracking = Tracking::Rows;
  SetCapture(hwnd);
  // Stands last because the parent may close the list on a double click.
  if (dbl && (Style(hwnd) & LBS_NOTIFY) && again.selected >= 0) NotifyParent(hwnd, LBN_DBLCLK);
}

void MouseMove(HWND hwnd, ListState& s, POINT p) {
  s.lastMouse = p;
  switch (s.tracking) {
    case Tracking::Rows: {
      // With no rows the clamp below would get an upper bound of -1, less than its lower bound,
      // which is undefined.
      if (Count(s) == 0) return;
      const int row = std::clamp(RowAt(hwnd, s, p.y), 0, Count(s) - 1);
      UserSelect(hwnd, s, row);
      break;
    }
    case Tracking::Thumb: {
      const VScrollLayout bar = Bar(hwnd, s);
      SetTop(hwnd, s, PositionForThumb(bar, Range(hwnd, s), p.y - s.grab));
      break;
    }
    default: break;
  }
}

void KeyDown(HWND hwnd, ListState& s, UINT vk) {
  const int n = Count(s);
  if (n == 0) return;
  const int page = std::max(1, VisibleRows(hwnd) - 1);
  // With nothing selected, the arrow and page keys select the caret row itself instead of moving
  // from it.
  const int from = s.selected >= 0 ? s.selected : -1;
  int row = from;
  switch (vk) {
    case VK_UP: row = from < 0 ? s.caret : from - 1; break;
    case VK_DOWN: row = from < 0 ? s.caret : from + 1; break;
    case VK_PRIOR: row = from < 0 ? s.caret : from - page; break;
    case VK_NEXT: row = from < 0 ? s.caret : from + page; break;
    case VK_HOME: row = 0; break;
    case VK_END: row = n - 1; break;
    default: return;
  }
  // The clamp stops movement at both ends. Down on the last row gives that row again, Select
  // reports no change, and the parent hears nothing.
  UserSelect(hwnd, s, std::clamp(row, 0, n - 1));
}

}  // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  if (message == WM_NCCREATE) {
    ResetWindowState<ListState>(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
  ListState* state = FindWindowState<ListState>(hwnd);
  // Messages can come before WM_NCCREATE has set up the state; they get the default handling.
  if (!state) return DefWindowProc(hwnd, message, wParam, lParam);
  ListState& s = *state;
  // Signed 16 bits, so a wParam of 0xFFFF reads as -1. Messages that carry no row in wParam ignore
  // it.
  const int index = static_cast<std::int16_t>(wParam);
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // Reports the background as erased, since Paint fills the row area itself; erasing first would
    // flicker.
    case WM_ERASEBKGND: return 1;
    // A taller window lowers MaxPos: with 10 rows and top 6, growing from 4 to 7 visible rows
    // brings top to 3.
    case WM_SIZE: SetTop(hwnd, s, s.top); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      s.focused = true;
      Repaint(hwnd);
      if (Style(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s.focused = false;
      s.typing.Clear();
      // Only a drag over the rows ends with the focus; pressing the bar never took the focus, so
      // its tracking goes on.
      if (s.tracking == Tracking::Rows) EndTracking(hwnd, s);
      Repaint(hwnd);
      if (Style(hwnd) & LBS_NOTIFY) NotifyParent(hwnd, LBN_KILLFOCUS);
      return 0;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_LBUTTONDOWN: MouseDown(hwnd, s, MousePoint(lParam), false); return 0;
    case WM_LBUTTONDBLCLK: MouseDown(hwnd, s, MousePoint(lParam), true); return 0;
    case WM_MOUSEMOVE: MouseMove(hwnd, s, MousePoint(lParam)); return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE: EndTracking(hwnd, s); return 0;
    case WM_TIMER:
      if (wParam == kRepeatTimer && s.tracking == Tracking::ScrollRepeat) {
        // Repeats while the pointer stays on the part that was pressed.
        if (HitVScroll(Bar(hwnd, s), s.lastMouse) == s.pressedPart) ScrollBy(hwnd, s, s.pressedPart);
        SetTimer(hwnd, kRepeatTimer, 50, nullptr);
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // Whole notches only: a delta of 240 scrolls up 6 rows, and one below 120 does nothing.
      const int notches = static_cast<std::int16_t>(wParam) / 120;
      SetTop(hwnd, s, s.top - 3 * notches);
      return 0;
    }
    case WM_KEYDOWN: KeyDown(hwnd, s, wParam); return 0;
    case WM_CHAR: Char(hwnd, static_cast<BYTE>(wParam)); return 0;
    case LB_ADDSTRING: {
      const char* text = LParamTo<const char>(lParam);
      int at = Count(s);
      if (Style(hwnd) & LBS_SORT) {
        const std::string key = text ? text : "";
        // upper_bound puts a row after those equal to it, so equal texts keep the order in which
        // they were added.
        at = static_cast<int>(std::upper_bound(s.rows.begin(), s.rows.end(), key, LessNoCase) - s.rows.begin());
      }
      return Insert(hwnd, s, at, text);
    }
    case LB_INSERTSTRING: return Insert(hwnd, s, index == -1 ? Count(s) : index, LParamTo<const char>(lParam));
    case LB_DELETESTRING: {
      if (index < 0 || index >= Count(s)) return LB_ERR;
      s.rows.erase(s.rows.begin() + index);
      // Deleting the highlighted row clears the highlight, and deleting one above it moves the
      // index down: with row 4 selected, removing row 2 leaves 3.
      if (s.selected == index) s.selected = -1;
      else if (s.selected > index) --s.selected;
      s.caret = std::clamp(s.caret, 0, std::max(0, Count(s) - 1));
      SetTop(hwnd, s, s.top);
      // Needed even after SetTop, which repaints only when `top` changes.
      Repaint(hwnd);
      NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, 0);
      return Count(s);
    }
    case LB_RESETCONTENT:
      s.rows.clear();
      s.selected = -1;
      s.top = 0;
      s.caret = 0;
      Repaint(hwnd);
      NotifyWinEvent(EVENT_OBJECT_REORDER, hwnd, 0);
      return 0;
    // Answers LB_ERR for -1 too, although clearing the highlight worked. Calls Select rather than
    // UserSelect, so the parent gets no LBN_SELCHANGE for its own request.
    case LB_SETCURSEL: Select(hwnd, s, index); return index >= 0 && index < Count(s) ? index : LB_ERR;
    case LB_GETCURSEL: return s.selected;
    case LB_SETSEL:  // single selection: wParam TRUE selects row lParam
      if (wParam) Select(hwnd, s, static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))));
      else if (static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))) == s.selected) Select(hwnd, s, -1);
      return 0;
    case LB_GETSEL:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      return index == s.selected ? 1 : 0;
    case LB_GETCOUNT: return Count(s);
    case LB_GETTEXT: {
      if (index < 0 || index >= Count(s)) return LB_ERR;
      const std::string& text = s.rows[static_cast<std::size_t>(index)];
      // Without a buffer only the length is returned. The caller's buffer must hold that length
      // plus the final zero.
      if (char* out = LParamTo<char>(lParam)) {
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = '\0';
      }
      return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN:
      if (index < 0 || index >= Count(s)) return LB_ERR;
      return static_cast<LRESULT>(s.rows[static_cast<std::size_t>(index)].size());
    case LB_GETTOPINDEX: return s.top;
    case LB_SETTOPINDEX:
      // Index 0 is accepted even when the list is empty.
      if (index < 0 || index >= std::max(1, Count(s))) return LB_ERR;
      SetTop(hwnd, s, index);
      return 0;
    case LB_FINDSTRING: return Find(s, index, LParamTo<const char>(lParam));
    case LB_SELECTSTRING: {
      const int row = Find(s, index, LParamTo<const char>(lParam));
      if (row != LB_ERR) Select(hwnd, s, row);
      return row;
    }
    case LB_GETITEMRECT: {
      if (index < 0 || index >= Count(s)) return LB_ERR;
      if (RECT* r = LParamTo<RECT>(lParam)) {
        const RECT area = RowArea(hwnd, s);
        // Rows scrolled out of view get a rectangle outside the client area: with top 3 and a
        // height of 16, row 1 runs from -32 to -16.
        const int h = RowHeight(hwnd);
        *r = RECT{area.left, (index - s.top) * h, area.right, (index - s.top + 1) * h};
      }
      return 1;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
