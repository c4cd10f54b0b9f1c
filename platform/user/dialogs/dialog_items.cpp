// Item helpers, tab and group order, base units.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/dialogs/dialog_internal.h"

namespace dialogs {

// Font 0 measures the font the screen DC already has. The fallbacks of 7 and 16 keep both units
// above zero, so scaling never collapses a dialog to nothing.
SIZE BaseUnitsOf(HFONT font) {
  const HDC dc = GetDC(0);
  if (font) SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  ReleaseDC(0, dc);
  return SIZE{tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 7, tm.tmHeight > 0 ? tm.tmHeight : 16};
}

// Stops at the first window without WS_CHILD, because GetParent on a popup would give its owner
// and the climb would go too far.
HWND TopLevel(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) && GetParent(hwnd))
    hwnd = GetParent(hwnd);
  return hwnd;
}

}  // namespace dialogs

namespace {

bool CanFocus(HWND hwnd) { return IsWindowVisible(hwnd) && IsWindowEnabled(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

// The direct child of `dialog` that holds `control` (or 0).
HWND DirectChild(HWND dialog, HWND control) {
  while (control && GetParent(control) != dialog) control = GetParent(control);
  return control;
}

}  // namespace

// Takes a snapshot in window order so that callers can step by index; the limit of 4096 ends the
// walk in any case.
static std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> out;
  for (HWND h = GetWindow(dialog, GW_CHILD); h && out.size() < 4096; h = GetWindow(h, GW_HWNDNEXT)) out.push_back(h);
  return out;
}

// Steps through the direct children in a circle and returns the first that is a tab stop, visible
// and enabled. A control nested inside a child counts as that child.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const std::vector<HWND> all = Children(dialog);
  const int n = static_cast<int>(all.size());
  if (n == 0) return 0;
  const HWND start = DirectChild(dialog, control);
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (all[static_cast<std::size_t>(i)] == start) at = i;
  // With five children, going forward starts at 4 and steps to 0; going back starts at 0 and steps
  // to 4.
  if (at < 0) at = previous ? 0 : n - 1;  // so that the first step lands on an end
  // Running up to n comes back to the starting child last, so a lone tab stop finds itself.
  for (int k = 1; k <= n; ++k) {
    // The remainder of a negative number is negative in C++, hence the added n: from 0 back by one
    // of five, -1 becomes 4.
    const int i = ((previous ? at - k : at + k) % n + n) % n;
    const HWND h = all[static_cast<std::size_t>(i)];
    if ((StyleOf(h) & WS_TABSTOP) && CanFocus(h)) return h;
  }
  // Without any tab stop the start is returned, which is 0 if no control was given.
  return start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  const HWND start = DirectChild(dialog, control);
  if (!start) return 0;
  // The group: from the nearest WS_GROUP control at or before `start` up to
  // the next WS_GROUP control.
  HWND first = start;
  // If no control before `start` has WS_GROUP, the group begins at the dialog's first child.
  while (!(StyleOf(first) & WS_GROUP)) {
    const HWND prev = GetWindow(first, GW_HWNDPREV);
    if (!prev) break;
    first = prev;
  }
  auto next = [&](HWND h) {
    const HWND n = GetWindow(h, GW_HWNDNEXT);
    return (!n || (StyleOf(n) & WS_GROUP)) ? first : n;
  };
  // Going back from the first control wraps to the last, found by walking forward until `next`
  // returns to the first. In a group of one that is the control itself.
  auto prev = [&](HWND h) {
    if (h == first) {
      HWND last = first;
      for (HWND n = next(first); n != first; n = next(n)) last = n;
      return last;
    }
    return GetWindow(h, GW_HWNDPREV);
  };
  HWND h = start;
  for (int guard = 0; guard < 4096; ++guard) {
    h = previous ? prev(h) : next(h);
    if (h == start) return start;
    // Hidden and disabled controls are skipped, but WS_TABSTOP plays no part within a group.
    if (CanFocus(h)) return h;
  }
  return start;
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  const HWND item = GetDlgItem(dialog, id);
  // A missing control yields an empty string, so the caller never reads old buffer contents.
  if (!item) {
    buffer[0] = '\0';
    return 0;
  }
  return GetWindowText(item, buffer, maxCount);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same 16 bits read two ways: 0xFFFF becomes "-1" when signed and "65535" when not.
  const std::string text = isSigned ? std::to_string(static_cast<std::int16_t>(value)) : std::to_string(value);
  SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The number must reach the end of the text and fit 16 bits: "12a", an empty text and an
  // unsigned "-1" all fail. Leading blanks pass, because strtol skips them.
  const bool ok = end != text && *end == '\0' && (isSigned ? (v >= -32768 && v <= 32767) : (v >= 0 && v <= 65535));
  // A result of 0 can be a real zero or a failure; only this flag tells them apart.
  if (translated) *translated = ok ? TRUE : FALSE;
  return ok ? static_cast<UINT>(v) : 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? SendMessage(item, message, wParam, lParam) : 0;
}

// Converts in place, each edge by itself, so a width can differ by a pixel from the same width
// scaled alone: at base 7, edges 5 and 10 become 8 and 17, 9 apart, while 5 units alone give 8.
void MapDialogRect(HWND dialog, RECT* rect) {
  if (!rect) return;
  SIZE base{7, 16};
  // A window without a dialog record is measured with the default font instead.
  if (const dialogs::DialogRecord* r = dialogs::FindDialog(dialog)) base = SIZE{r->baseX, r->baseY};
  else base = dialogs::BaseUnitsOf(0);
  rect->left = rect->left * base.cx / 4;
  rect->right = rect->right * base.cx / 4;
  rect->top = rect->top * base.cy / 8;
  rect->bottom = rect->bottom * base.cy / 8;
}

LONG GetDialogBaseUnits() {
  const SIZE base = dialogs::BaseUnitsOf(0);
  // The width goes in the low word and the height in the high word.
  return MAKELONG(static_cast<WORD>(base.cx), static_cast<WORD>(base.cy));
}
