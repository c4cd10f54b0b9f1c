// The push button: raised when up, pressed while the mouse holds it down
// inside or Space is held, BN_CLICKED on release. A click takes the focus.
#include <string>

#include "platform/user/controls/control_common.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/window_state.h"

namespace controls {
namespace {

// `pressed` is the look and the two Down flags are the causes. They can differ: dragging the mouse
// off the button clears `pressed` while `mouseDown` stays set, and BM_SETSTATE changes `pressed`
// alone.
struct ButtonState {
  bool pressed = false;      // drawn pushed in
  bool mouseDown = false;    // the left button went down on it (capture held)
  bool spaceDown = false;
  bool focused = false;
};

bool IsDefault(HWND hwnd) { return StyleKind(hwnd) == BS_DEFPUSHBUTTON; }

// The coordinates are read as signed 16-bit values, because with the capture held the mouse may be
// left of or above the client area: 0xFFFB must become -5, not 65531.
bool Inside(HWND hwnd, LPARAM lParam) {
  RECT client;
  GetClientRect(hwnd, &client);
  const POINT p{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
  return PtInRect(&client, p) != FALSE;
}

void SetPressed(HWND hwnd, bool pressed) {
  ButtonState& s = WindowState<ButtonState>(hwnd);
  // Mouse moves call this repeatedly during a press; without the early return each would redraw
  // the button.
  if (s.pressed == pressed) return;
  s.pressed = pressed;
  Repaint(hwnd);
  // Paints at once, so the new look is on screen before any click handler in the parent runs.
  UpdateWindow(hwnd);
}

// Releases the button; notifies when the release completes a click. The
// parent may destroy the button while it handles the notification.
void Release(HWND hwnd, bool click) {
  // The button is raised first, since its state may be gone once NotifyParent returns.
  SetPressed(hwnd, false);
  if (click) NotifyParent(hwnd, BN_CLICKED);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  const HBRUSH background = ParentColors(hwnd, dc, CTLCOLOR_BTN);
  // DrawPushButton leaves the four corner pixels alone, so the parent's background has to be laid
  // down first to show there.
  FillRect(dc, &client, background);
  const ButtonState& s = WindowState<ButtonState>(hwnd);
  // Holds 255 characters and the terminator; a longer caption is drawn cut off.
  char text[256] = {};
  GetWindowText(hwnd, text, sizeof text);
  PushButtonLook look;
  look.text = text;
  look.font = ControlFont(hwnd);
  look.pressed = s.pressed;
  look.isDefault = IsDefault(hwnd);
  look.focused = s.focused;
  look.enabled = IsWindowEnabled(hwnd) != FALSE;
  DrawPushButton(dc, client, look);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult = 0;
  if (HandleFontMessage(hwnd, message, wParam, lParam, &fontResult)) return fontResult;
  switch (message) {
    case WM_CREATE: ResetWindowState<ButtonState>(hwnd); return 0;
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills everything
    case WM_GETDLGCODE: return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFOCUS:
      WindowState<ButtonState>(hwnd).focused = true;
      Repaint(hwnd);
      return 0;
    case WM_KILLFOCUS: {
      ButtonState& s = WindowState<ButtonState>(hwnd);
      s.focused = false;
      // Losing the focus drops a press without a click: a later button-up or Space-up finds its
      // flag clear and returns.
      s.spaceDown = false;
      if (s.mouseDown && GetCapture() == hwnd) ReleaseCapture();
      s.mouseDown = false;
      s.pressed = false;
      Repaint(hwnd);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus runs the focus handlers of other windows, which may destroy this one. The state
      // is therefore fetched only after this test.
      if (!IsWindow(hwnd)) return 0;
      WindowState<ButtonState>(hwnd).mouseDown = true;
      SetCapture(hwnd);
      SetPressed(hwnd, true);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ButtonState& s = WindowState<ButtonState>(hwnd);
      // Space keeps the button pushed even when the mouse leaves it.
      if (s.mouseDown) SetPressed(hwnd, Inside(hwnd, lParam) || s.spaceDown);
      return 0;
    }
    case WM_LBUTTONUP: {
      ButtonState& s = WindowState<ButtonState>(hwnd);
      if (!s.mouseDown) return 0;
      // Cleared before the capture is released and the parent is told, so messages arriving during
      // those calls find the mouse press finished.
      s.mouseDown = false;
      if (GetCapture() == hwnd) ReleaseCapture();
      // With Space still held the click waits for the key to come up.
      if (!s.spaceDown) Release(hwnd, Inside(hwnd, lParam));
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE) {
        WindowState<ButtonState>(hwnd).spaceDown = true;
        // Key repeat sends this message again and again; SetPressed ignores the repeats.
        SetPressed(hwnd, true);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      if (wParam == VK_SPACE) {
        ButtonState& s = WindowState<ButtonState>(hwnd);
        if (!s.spaceDown) return 0;
        s.spaceDown = false;
        // If the mouse is also down, its release decides about the click.
        if (!s.mouseDown) Release(hwnd, true);
        return 0;
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CANCELMODE: {
      ButtonState& s = WindowState<ButtonState>(hwnd);
      if (s.mouseDown && GetCapture() == hwnd) ReleaseCapture();
      s.mouseDown = s.spaceDown = false;
      SetPressed(hwnd, false);
      return 0;
    }
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETTEXT: {
      // The default procedure stores the text first, because Paint reads it back with
      // GetWindowText.
      const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      Repaint(hwnd);
      return r;
    }
    case BM_GETSTATE: {
      const ButtonState& s = WindowState<ButtonState>(hwnd);
      return (s.pressed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: SetPressed(hwnd, wParam != 0); return 0;
    case BM_GETCHECK: return 0;
    case BM_SETCHECK: return 0;
    case BM_SETSTYLE: {
      const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
      // Swaps the low byte and keeps the rest: 0x50010001 with wParam 0 becomes 0x50010000.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((style & ~0xFFu) | (wParam & 0xFF)));
      if (LOWORD(static_cast<DWORD>(lParam))) Repaint(hwnd);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace controls
