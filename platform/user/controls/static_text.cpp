// Static text: left-aligned and word-wrapped (SS_LEFT), centred or right-
// aligned, with "&" marking a mnemonic unless SS_NOPREFIX. A new text
// repaints it.
#include <string>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/standard_controls.h"

namespace controls {
namespace {

// The low four bits of the style hold one alignment type, not separate flags, hence the switch.
// The two unwrapped types replace the format to drop DT_WORDBREAK, and SS_NOPREFIX is added after
// the switch so that it survives this.
UINT Format(DWORD style) {
  UINT format = DT_WORDBREAK | DT_EXPANDTABS;
  switch (style & 0x0F) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format = DT_SINGLELINE | DT_EXPANDTABS; break;
    default: break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  return format;
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  const HBRUSH background = ParentColors(hwnd, dc, CTLCOLOR_STATIC);
  FillRect(dc, &client, background);
  const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
  const int length = GetWindowTextLength(hwnd);
  // One byte more for the terminator that GetWindowText writes; the resize below drops it again.
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowText(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  if (const HFONT font = ControlFont(hwnd)) SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  // Set after ParentColors, so that grey overrides the text colour already in the DC.
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  DrawText(dc, text.c_str(), static_cast<int>(text.size()), &client, Format(style));
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area, so a separate erase would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETTEXT: {
      // DefWindowProc has to store the new text first, as Paint reads it back from the window.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
