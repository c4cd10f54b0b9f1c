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
bool IsTabStop(HWND hwnd) { return (StyleOf(hwnd) & WS_TABSTOP) != 0; }

constexpr std::size_t kMostWindows = 4096;

// The windows inside `parent` in tab order: creation order, each window
// followed by the windows inside it. A window that is no tab stop itself
// (a pane, a frame around controls) lends its controls to the order; what
// is inside a tab stop is the control's own, and a hidden or disabled
// window hides or disables what it holds.
void CollectTabOrder(HWND parent, std::vector<HWND>& out) {
  for (HWND h = GetWindow(parent, GW_CHILD); h && out.size() < kMostWindows; h = GetWindow(h, GW_HWNDNEXT)) {
    out.push_back(h);
    if (!IsTabStop(h) && CanFocus(h)) CollectTabOrder(h, out);
  }
}

// A window that answers WM_GETDLGCODE with nothing and is no tab stop is
// no control (a pane, a painted area): a group of controls passes over it,
// so that the arrows never move the focus onto it.
bool IsControl(HWND hwnd) { return IsTabStop(hwnd) || SendMessage(hwnd, WM_GETDLGCODE, 0, 0) != 0; }

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> order;
  CollectTabOrder(dialog, order);
  const int n = static_cast<int>(order.size());
  if (n == 0) return 0;
  // The walk starts at the control, or at the window of the order that
  // holds it; from anywhere else the first step lands on an end.
  int at = -1;
  for (HWND h = control; h && h != dialog && at < 0; h = GetParent(h))
    for (int i = 0; i < n; ++i)
      if (order[static_cast<std::size_t>(i)] == h) at = i;
  const HWND start = at >= 0 ? order[static_cast<std::size_t>(at)] : 0;
  if (at < 0) at = previous ? 0 : n - 1;
  for (int k = 1; k <= n; ++k) {
    const int i = ((previous ? at - k : at + k) % n + n) % n;
    const HWND h = order[static_cast<std::size_t>(i)];
    if (IsTabStop(h) && CanFocus(h)) return h;
  }
  return start;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!control || !IsChild(dialog, control)) return 0;
  // The control's siblings that are controls. Its group: from the nearest
  // WS_GROUP control at or before it up to the next WS_GROUP control.
  std::vector<HWND> siblings;
  for (HWND h = GetWindow(GetParent(control), GW_CHILD); h && siblings.size() < kMostWindows;
       h = GetWindow(h, GW_HWNDNEXT))
    if (h == control || IsControl(h)) siblings.push_back(h);
  const int n = static_cast<int>(siblings.size());
  int at = 0;
  while (at < n && siblings[static_cast<std::size_t>(at)] != control) ++at;
  if (at == n) return control;
  int first = at;
  while (first > 0 && !(StyleOf(siblings[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
  int end = at + 1;
  while (end < n && !(StyleOf(siblings[static_cast<std::size_t>(end)]) & WS_GROUP)) ++end;
  const int size = end - first;
  for (int k = 1; k < size; ++k) {
    const int i = first + ((at - first + (previous ? -k : k)) % size + size) % size;
    const HWND h = siblings[static_cast<std::size_t>(i)];
    if (CanFocus(h)) return h;
  }
  return control;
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
