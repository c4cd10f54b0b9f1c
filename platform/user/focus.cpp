// Keyboard focus, activation of top-level windows, mouse capture, key state.
#include <algorithm>
#include <array>

#include "platform/display/display.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

FocusState& Focus() { return Ctx().focus; }

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

void Deactivate(HWND old, HWND next) {
  Window* w = Find(old);
  if (!w) return;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  if (Find(old))
    SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, IsIconic(old) ? 1 : 0));
}

// No window of this program stays active: the focus goes, and the window
// that was active is deactivated and told that its program lost the
// activation.
void DropActivation() {
  const HWND old = Focus().activeWindow;
  if (Focus().focusWindow) {
    const HWND f = Focus().focusWindow;
    Focus().focusWindow = 0;
    SendMessage(f, WM_KILLFOCUS, 0, 0);
  }
  Focus().activeWindow = 0;
  Deactivate(old, 0);
  if (Find(old)) SendMessage(old, WM_ACTIVATEAPP, FALSE, 0);
}

}  // namespace

namespace wm {

void ForgetWindow(HWND hwnd) {
  if (Focus().focusWindow == hwnd) Focus().focusWindow = 0;
  if (Focus().activeWindow == hwnd) Focus().activeWindow = 0;
  if (Focus().captureWindow == hwnd) Focus().captureWindow = 0;
}

void ActivateOtherThan(HWND leaving) {
  HWND next = 0;
  if (Window* w = Find(leaving); w && w->owner) {
    Window* owner = Find(w->owner);
    if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED)) next = w->owner;
  }
  if (!next) {
    for (HWND top : TopLevels()) {
      Window* t = Find(top);
      if (top != leaving && t && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED) &&
          t->state != ShowState::Minimized) {
        next = top;
        break;
      }
    }
  }
  if (next) {
    SetActiveWindow(next);
    return;
  }
  // Nothing left to activate.
  DropActivation();
}

void ActivateFromClick(Window& top) {
  if (Focus().activeWindow == top.handle) return;
  const HWND hwnd = top.handle;
  const HWND previous = Focus().activeWindow;
  // Same steps as SetActiveWindow, with WA_CLICKACTIVE.
  if (previous) Deactivate(previous, hwnd);
  if (Focus().focusWindow && Focus().focusWindow != hwnd) {
    Window* fw = Find(Focus().focusWindow);
    if (!fw || TopLevelOf(fw)->handle != hwnd) {
      const HWND f = Focus().focusWindow;
      Focus().focusWindow = 0;
      SendMessage(f, WM_KILLFOCUS, hwnd, 0);
    }
  }
  if (!Find(hwnd)) return;
  Focus().activeWindow = hwnd;
  BringWindowToTop(hwnd);
  if (!previous) SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (Find(hwnd)) SendMessage(hwnd, WM_ACTIVATE, WA_CLICKACTIVE, MAKELPARAM(previous, IsIconic(hwnd) ? 1 : 0));
}

HWND EnabledPopupOf(HWND owner) {
  for (HWND top : TopLevels()) {
    Window* t = Find(top);
    if (t && t->owner == owner && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_DISABLED))
      return top;
  }
  return 0;
}

bool ActivatePopupOfDisabled(Window& top) {
  if (!(top.style & WS_DISABLED)) return false;
  const HWND popup = EnabledPopupOf(top.handle);
  if (!popup) return false;
  // The popup may already be active while the window manager raised the
  // owner above it: raise it again either way.
  if (Focus().activeWindow == popup) BringWindowToTop(popup);
  else SetActiveWindow(popup);
  return true;
}

void OnNativeFocus(HWND top, bool gained) {
  Window* w = Find(top);
  if (!w) return;
  if (gained) {
    // A disabled window waits for a dialog or message box it owns: that
    // one gets the activation, as a click on the owner always gave it.
    if (ActivatePopupOfDisabled(*w)) return;
    if (Focus().activeWindow != top && !(w->style & WS_DISABLED)) SetActiveWindow(top);
  } else if (Focus().activeWindow == top) {
    // Another program's window took the focus: this one is no longer active.
    DropActivation();
  }
}

void SetKeyDown(UINT vk, bool down) {
  BYTE& s = Focus().keys[vk & 0xFF];
  if (down && !(s & kDown)) s ^= kToggled;
  s = static_cast<BYTE>(down ? (s | kDown) : (s & ~kDown));
}

void SetAsyncKeyDown(UINT vk, bool down) {
  BYTE& s = Focus().asyncKeys[vk & 0xFF];
  s = static_cast<BYTE>(down ? (s | kDown) : (s & ~kDown));
}

}  // namespace wm

HWND GetFocus() { return Focus().focusWindow; }
HWND GetActiveWindow() { return Focus().activeWindow; }
HWND GetCapture() { return Focus().captureWindow; }

HWND SetFocus(HWND hwnd) {
  const HWND previous = Focus().focusWindow;
  if (hwnd == Focus().focusWindow) return previous;
  if (hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    Window* top = TopLevelOf(w);
    if (Focus().activeWindow != top->handle) {
      SetActiveWindow(top->handle);
      if (!Find(hwnd)) return 0;
      if (Focus().focusWindow == hwnd) return previous;
    }
  }
  const HWND old = Focus().focusWindow;
  Focus().focusWindow = hwnd;
  if (old && Find(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  // The old window's handler may have moved the focus again.
  if (hwnd && Focus().focusWindow == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
  if (Focus().focusWindow == hwnd) NotifyWinEvent(EVENT_OBJECT_FOCUS, hwnd, 0);
  return previous;
}

HWND SetActiveWindow(HWND hwnd) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  w = TopLevelOf(w);
  hwnd = w->handle;
  const HWND previous = Focus().activeWindow;
  if (previous == hwnd) return previous;
  if (previous) Deactivate(previous, hwnd);
  // The focus leaves the old active window.
  if (Focus().focusWindow) {
    Window* fw = Find(Focus().focusWindow);
    if (!fw || TopLevelOf(fw)->handle != hwnd) {
      const HWND f = Focus().focusWindow;
      Focus().focusWindow = 0;
      if (Find(f)) SendMessage(f, WM_KILLFOCUS, hwnd, 0);
    }
  }
  if (!Find(hwnd)) return previous;
  Focus().activeWindow = hwnd;
  auto& tops = TopLevels();
  tops.erase(std::remove(tops.begin(), tops.end(), hwnd), tops.end());
  tops.insert(tops.begin(), hwnd);
  Display().Raise(hwnd);
  if (!previous) SendMessage(hwnd, WM_ACTIVATEAPP, TRUE, 0);
  if (Find(hwnd)) SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (Find(hwnd)) SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(previous, IsIconic(hwnd) ? 1 : 0));
  if (Focus().activeWindow == hwnd) NotifyWinEvent(EVENT_SYSTEM_FOREGROUND, hwnd, 0);
  return previous;
}

HWND SetCapture(HWND hwnd) {
  const HWND previous = Focus().captureWindow;
  Focus().captureWindow = Find(hwnd) ? hwnd : 0;
  return previous;
}

void ReleaseCapture() { Focus().captureWindow = 0; }

std::int16_t GetKeyState(int virtualKey) {
  const BYTE s = Focus().keys[static_cast<std::size_t>(virtualKey) & 0xFF];
  return static_cast<std::int16_t>(((s & kDown) ? 0x8000 : 0) | (s & kToggled));
}

std::int16_t GetAsyncKeyState(int virtualKey) {
  const BYTE s = Focus().asyncKeys[static_cast<std::size_t>(virtualKey) & 0xFF];
  return static_cast<std::int16_t>((s & kDown) ? 0x8000 : 0);
}
