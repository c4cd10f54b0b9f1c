// Input from the display: keyboard to the focus window, mouse to the capture
// window or the window under the pointer, window-manager events handled at
// once.
#include <algorithm>
#include <cstdlib>
#include <deque>

#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// Turns native display events into window messages in two stages that share Ctx().input.
// PullDisplayEvents drains the display, applies focus, size and close events on the spot, and
// appends key and mouse events to a raw queue. TakeInput later translates raw events one by one
// until a message results, then hands out the oldest message if the caller's filter accepts it.
// Asynchronous key state changes in the first stage and ordinary key state in the second, so
// GetKeyState keeps step with the messages while GetAsyncKeyState may run ahead. The tables are
// indexed by button: 0 left, 1 right, 2 middle.
constexpr UINT kDownMessage[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
constexpr UINT kUpMessage[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
constexpr UINT kDoubleMessage[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
constexpr UINT kButtonKey[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// Kinds accepted here are queued by PullDisplayEvents; the others are applied at once. A kind
// added here also needs a case in TakeInput, whose default branch treats it as a mouse event.
bool IsInputKind(DisplayEvent::Kind k) {
  using K = DisplayEvent::Kind;
  return k == K::KeyDown || k == K::KeyUp || k == K::Char || k == K::MouseDown || k == K::MouseUp ||
         k == K::MouseMove || k == K::Wheel;
}

void HandleWindowManagerEvent(const DisplayEvent& e) {
  using K = DisplayEvent::Kind;
  Window* w = Find(e.window);
  if (!w) return;
  switch (e.kind) {
    case K::FocusGained: OnNativeFocus(e.window, true); break;
    case K::FocusLost: OnNativeFocus(e.window, false); break;
    // Posted rather than handled here, so the close runs from the message loop and not in the
    // middle of draining the display.
    case K::CloseRequest: PostMessage(e.window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    case K::StateChanged:
      switch (e.state) {
        case NativeShowState::Minimized: ShowWindow(e.window, SW_SHOWMINNOACTIVE); break;
        case NativeShowState::Maximized: ShowWindow(e.window, SW_SHOWMAXIMIZED); break;
        case NativeShowState::Normal: ShowWindow(e.window, SW_RESTORE); break;
        case NativeShowState::Hidden: break;
      }
      break;
    case K::Resized: {
      const Insets in = NonClientInsets(*w);
      RECT r = w->rect;
      r.right = r.left + e.width + in.left + in.right;
      // The event carries the size of the drawn area, which includes the menu strip, while rect is
      // the outer size. The insets are added back, less in.menu so that the strip is not counted
      // twice.
      r.bottom = r.top + e.height + in.top + in.bottom - in.menu;
      SetWindowRectInternal(*w, r);
      break;
    }
    // The whole rect is shifted, so its size stays: with left at 100 and e.x at 130 both side
    // edges move by 30.
    case K::Moved: SetWindowRectInternal(*w, Offset(w->rect, e.x - w->rect.left, e.y - w->rect.top)); break;
    case K::Exposed:
      // Shown again from the surface as it stands; nothing is repainted.
      if (w->surface) w->dirty.push_back(RECT{0, 0, w->surface->width, w->surface->height});
      break;
    default: break;
  }
}

WPARAM MouseKeyFlags() {
  WPARAM flags = 0;
  if (GetAsyncKeyState(VK_LBUTTON) < 0) flags |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) < 0) flags |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) flags |= MK_MBUTTON;
  if (GetAsyncKeyState(VK_SHIFT) < 0) flags |= MK_SHIFT;
  if (GetAsyncKeyState(VK_CONTROL) < 0) flags |= MK_CONTROL;
  return flags;
}

// Each coordinate is cut to 16 bits, so readers must sign-extend it: x = -5 travels as 0xFFFB.
LPARAM PointParam(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

enum class Outcome { Message, Dropped };

Outcome TranslateKey(const DisplayEvent& e, MSG& m, bool remove) {
  const HWND focus = GetFocus();
  const HWND target = focus ? focus : GetActiveWindow();
  const bool down = e.kind == DisplayEvent::Kind::KeyDown;
  // The state changes before GetKeyState is read below, so a press of Alt already counts as Alt
  // held in its own message.
  if (remove) SetKeyDown(e.virtualKey, down);
  if (!target) return Outcome::Dropped;
  // Releasing Alt is a system key too (it opens the menu bar).
  const bool alt = GetKeyState(VK_MENU) < 0 || e.virtualKey == VK_MENU;
  // With no focus window the key goes to the active window, and then as a system key.
  const bool sys = alt || e.virtualKey == VK_F10 || !focus;
  m.hwnd = target;
  m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  m.wParam = static_cast<WPARAM>(e.virtualKey);
  // Repeat count 1; bits 16-23 carry the typed character (the platform has
  // no scan codes); bit 29 Alt; bit 30 previous state; bit 31 transition.
  DWORD lp = 1u | (static_cast<DWORD>(down ? e.typed : 0) << 16);
  // Typing 'a' (0x61) gives 0x00610001, or 0x20610001 with Alt held; a release without Alt gives
  // 0xC0000001.
  if (alt) lp |= 1u << 29;
  if (!down) lp |= (1u << 30) | (1u << 31);
  else if (e.repeat) lp |= 1u << 30;
  m.lParam = static_cast<LPARAM>(lp);
  return Outcome::Message;
}

Outcome TranslateMouse(const DisplayEvent& e, MSG& m, bool remove) {
  using K = DisplayEvent::Kind;
  Window* top = Find(e.window);
  if (!top) return Outcome::Dropped;
  const POINT origin = SurfaceOriginOnScreen(*top);
  const POINT screen{origin.x + e.x, origin.y + e.y};
  m.pt = screen;
  // Clamped because it indexes the three-entry button tables; a button numbered 5 counts as the
  // middle one.
  const int button = std::clamp(e.button, 0, 2);
  if (remove) {
    Ctx().input.cursor = screen;
    if (e.kind == K::MouseDown) SetKeyDown(kButtonKey[button], true);
    if (e.kind == K::MouseUp) SetKeyDown(kButtonKey[button], false);
  }
  UINT clientMessage = WM_MOUSEMOVE;
  if (e.kind == K::MouseDown) clientMessage = kDownMessage[button];
  if (e.kind == K::MouseUp) clientMessage = kUpMessage[button];

  // Handled ahead of frame tracking and capture, so neither of them diverts the wheel.
  if (e.kind == K::Wheel) {
    // The window under the pointer scrolls, as on today's desktops; one
    // that its dialog disables takes no wheel. Off every window of this
    // program (the pointer left it mid-turn), the focus takes it.
    HWND target = WindowFromPoint(screen);
    if (Window* under = Find(target)) {
      if (!IsEnabledTree(*under)) return Outcome::Dropped;
    } else {
      target = GetFocus() ? GetFocus() : GetActiveWindow();
    }
    if (!target) return Outcome::Dropped;
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = static_cast<WPARAM>(static_cast<std::int16_t>(e.wheel));
    m.lParam = PointParam(screen);
    return Outcome::Message;
  }

  // While a window frame is being dragged the mouse drives the frame, and no message is made of
  // the event.
  if (IsTrackingFrame()) {
    if (remove) TrackFrameMouse(clientMessage, screen);
    return Outcome::Dropped;
  }

  // Capture bypasses hit testing, the disabled check, activation and double-click detection. The
  // client point may be negative or lie beyond the window.
  if (const HWND capture = GetCapture()) {
    POINT client = screen;
    ScreenToClient(capture, &client);
    m.hwnd = capture;
    m.message = clientMessage;
    m.wParam = MouseKeyFlags();
    m.lParam = PointParam(client);
    return Outcome::Message;
  }

  const HWND target = WindowFromPoint(screen);
  Window* w = Find(target);
  if (!w) return Outcome::Dropped;
  if (!IsEnabledTree(*w)) {
    if (e.kind == K::MouseDown && remove) {
      MessageBeep(0);
      // A press on a window disabled by its dialog brings the dialog forward.
      if (Window* top = TopLevelOf(w)) ActivatePopupOfDisabled(*top);
    }
    return Outcome::Dropped;
  }
  if (e.kind == K::MouseDown) {
    Window* targetTop = TopLevelOf(w);
    if (GetActiveWindow() != targetTop->handle) ActivateFromClick(*targetTop);
    // Activation can run window procedures that destroy the target, so the handle is looked up
    // again before it is used.
    if (!Find(target)) return Outcome::Dropped;
  }
  const LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, PointParam(screen));
  // The hit test runs the window's own procedure, hence another lookup. The dropped codes name no
  // part of the window that could take the message.
  if (!Find(target) || hit == HTNOWHERE || hit == HTERROR || hit == HTTRANSPARENT) return Outcome::Dropped;
  m.hwnd = target;
  if (hit == HTCLIENT) {
    POINT client = screen;
    ScreenToClient(target, &client);
    m.message = clientMessage;
    m.wParam = MouseKeyFlags();
    m.lParam = PointParam(client);
  } else {
    // The non-client messages follow the same order as the client ones, so shifting the base is
    // enough: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0 = 0xA1, WM_NCLBUTTONDOWN.
    m.message = clientMessage - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(hit);
    m.lParam = PointParam(screen);
  }
  if (e.kind == K::MouseDown) {
    LastPress& lastPress = Ctx().input.lastPress;
    const DWORD now = GetTickCount();
    // Same window, same button, at most 500 ms and 4 pixels apart on both axes. The unsigned
    // subtraction survives a wrap of the tick count: 100 - 0xFFFFFF00 is 356, still in time.
    const bool dbl = lastPress.valid && lastPress.hwnd == target && lastPress.button == button &&
                     now - lastPress.time <= GetDoubleClickTime() && std::abs(lastPress.at.x - screen.x) <= 4 &&
                     std::abs(lastPress.at.y - screen.y) <= 4 && (w->cls->wc.style & CS_DBLCLKS);
    if (dbl) {
      m.message = hit == HTCLIENT ? kDoubleMessage[button] : WM_NCLBUTTONDBLCLK;
      // The pair is used up, so a third quick press starts a new one instead of making a second
      // double click.
      if (remove) lastPress.valid = false;
    } else if (remove) {
      lastPress = LastPress{target, button, now, screen, true};
    }
  }
  return Outcome::Message;
}

}  // namespace

namespace wm {

void PullDisplayEvents() {
  if (!HasDisplay()) return;
  DisplayEvent e;
  while (Display().PollEvent(e)) {
    if (!IsInputKind(e.kind)) {
      HandleWindowManagerEvent(e);
      continue;
    }
    if (e.kind == DisplayEvent::Kind::KeyDown) SetAsyncKeyDown(e.virtualKey, true);
    if (e.kind == DisplayEvent::Kind::KeyUp) SetAsyncKeyDown(e.virtualKey, false);
    if (e.kind == DisplayEvent::Kind::MouseDown) SetAsyncKeyDown(kButtonKey[std::clamp(e.button, 0, 2)], true);
    if (e.kind == DisplayEvent::Kind::MouseUp) SetAsyncKeyDown(kButtonKey[std::clamp(e.button, 0, 2)], false);
    Ctx().input.raw.push_back(e);
  }
}

// Raw events count too, although translation may drop them, so true does not promise that
// TakeInput finds a message.
bool HasInput() {
  const InputState& input = Ctx().input;
  return !input.raw.empty() || !input.translated.empty();
}
POINT LastCursor() { return Ctx().input.cursor; }

bool TakeInput(HWND filter, UINT min, UINT max, bool remove, MSG* out) {
  // Events are taken off the raw queue before they are translated, so that
  // a window procedure called during translation (activation by a click)
  // can run its own loop without meeting the same event again.
  InputState& input = Ctx().input;
  while (input.translated.empty() && !input.raw.empty()) {
    const DisplayEvent e = input.raw.front();
    input.raw.pop_front();
    MSG m;
    m.time = GetTickCount();
    m.pt = input.cursor;
    Outcome outcome = Outcome::Dropped;
    switch (e.kind) {
      case DisplayEvent::Kind::KeyDown:
      // The remove argument is true even when the caller only peeks: the event has already left
      // the raw queue, so its effect on key and cursor state must happen now. The finished message
      // stays in translated until it is taken.
      case DisplayEvent::Kind::KeyUp: outcome = TranslateKey(e, m, true); break;
      case DisplayEvent::Kind::Char: {
        const HWND target = GetFocus() ? GetFocus() : GetActiveWindow();
        if (target) {
          m.hwnd = target;
          m.message = WM_CHAR;
          m.wParam = e.typed;
          m.lParam = 1;
          outcome = Outcome::Message;
        }
        break;
      }
      default: outcome = TranslateMouse(e, m, true); break;
    }
    if (outcome == Outcome::Message) input.translated.push_back(m);
  }
  if (input.translated.empty()) return false;
  const MSG& m = input.translated.front();
  // Only the oldest message is tested. One that fails the window or range filter stays at the
  // front, which keeps input in order. A range of 0 to 0 accepts every message number.
  bool pass = !filter || m.hwnd == filter || IsChild(filter, m.hwnd);
  if (pass && !(min == 0 && max == 0)) pass = m.message >= min && m.message <= max;
  if (!pass) return false;
  *out = m;
  if (remove) input.translated.pop_front();
  return true;
}

}  // namespace wm

// Reports the position of the last translated mouse event, which can lag behind the pointer while
// raw events wait.
BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Ctx().input.cursor;
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }
