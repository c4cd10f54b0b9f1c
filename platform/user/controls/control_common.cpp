/*
 * Gives the control procedures their common plumbing: they pass messages to HandleFontMessage
 * first, and while painting fetch colours with ParentColors and the font with ControlFont. The
 * font is kept as per-window state of its own type, apart from a control's own state.
 * Notifications and colour requests are sent synchronously, so the parent's handler has run by the
 * time they return.
 */
#include "platform/user/controls/control_common.h"

#include "platform/user/window_state.h"

namespace controls {
namespace {
// The font a control was given with WM_SETFONT.
struct ControlFontState {
  HFONT font = 0;
};
}  // namespace

void NotifyParent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), MAKELPARAM(control, code));
}

HBRUSH ParentColors(HWND control, HDC dc, WORD kind) {
  // Defaults go in before the parent is asked, so its handler can replace them on the same `dc`.
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  const HWND parent = GetParent(control);
  LRESULT brush = 0;
  if (parent) brush = SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, kind));
  return brush ? static_cast<HBRUSH>(brush) : GetSysColorBrush(COLOR_WINDOW);
}

HFONT ControlFont(HWND control) {
  const ControlFontState* s = FindWindowState<ControlFontState>(control);
  return s ? s->font : 0;
}

void SetControlFont(HWND control, HFONT font) {
  // Font 0 removes the entry, and ControlFont then reports 0 again.
  if (font) WindowState<ControlFontState>(control).font = font;
  else DropWindowState<ControlFontState>(control);
}

bool HandleFontMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_SETFONT) {
    SetControlFont(control, static_cast<HFONT>(wParam));
    if (LOWORD(static_cast<DWORD>(lParam))) Repaint(control);
    *result = 0;
    return true;
  }
  if (message == WM_GETFONT) {
    *result = ControlFont(control);
    return true;
  }
  return false;
}

void Repaint(HWND control) { InvalidateRect(control, nullptr, TRUE); }

// Keeps four bits, so 0x50010081 gives 1.
DWORD StyleKind(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & 0x0F; }

void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, int) {
  WNDCLASS wc;
  wc.style = classStyle | CS_GLOBALCLASS;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = 0;  // each control paints its own background
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace controls
