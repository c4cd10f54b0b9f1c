// Calls between the window manager's own files.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/user/remote_windows_internal.h"
#include "platform/user/win_events.h"
#include "platform/user/window_store.h"

namespace wm {

// Painting (painting.cpp).
void InvalidateClient(Window& w, const RECT& clientRect, bool erase);
// Everything visible in a part of a top-level surface needs repainting
// (after a window moved, was hidden or destroyed).
void ExposeSurfaceArea(Window& top, const RECT& surfaceRect);
// The window's outer rectangle in its top-level surface's coordinates.
RECT WindowRectInSurface(const Window& w);
RECT ClientRectInSurface(const Window& w);
bool NeedsPaint(const Window& w);
// Sends WM_NCPAINT / WM_PAINT to a window that needs it.
void PaintNow(Window& w);
// Presents every top-level window's changed areas to the display.
void PresentAll();
// Presents if a display frame has passed since the last present.
void PresentIfDue();
void MarkDirty(Window& top, const RECT& surfaceRect);
// Keeps the framebuffer the size of the drawn area.
void ResizeSurface(Window& top);
// A device context on the menu bar strip of a top-level window; `strip`
// receives the strip's rectangle in surface coordinates.
HDC MenuStripContext(Window& top, RECT* strip);

// Native windows (window_placement.cpp).
void CreateNative(Window& top);
void SyncNativePlacement(Window& top);
void SendSizeAndMove(Window& w);

// Focus and activation (focus.cpp).
void ForgetWindow(HWND hwnd);  // a destroyed window loses focus, activation, capture
void ActivateFromClick(Window& top);
void OnNativeFocus(HWND top, bool gained);
// The topmost visible, enabled top-level window that `owner` owns, or 0.
HWND EnabledPopupOf(HWND owner);
// When `top` is disabled and owns an enabled popup, activates and raises
// that popup; true if it did.
bool ActivatePopupOfDisabled(Window& top);
void SetKeyDown(UINT vk, bool down);
void SetAsyncKeyDown(UINT vk, bool down);

// Timers (timers.cpp).
void KillWindowTimers(HWND hwnd);
// The earliest due time of a timer (for the hwnd filter), or -1 for none.
long long NextTimerDelay(DWORD now);
bool TakeDueTimer(HWND filter, bool remove, MSG* out);

// Input (input.cpp).
// Pulls display events into the input queue; handles window-manager events.
void PullDisplayEvents();
bool TakeInput(HWND filter, UINT min, UINT max, bool remove, MSG* out);
bool HasInput();
POINT LastCursor();

// Non-client area of child windows (nonclient.cpp).
void PaintFrame(Window& w);
LRESULT HitTest(Window& w, POINT screen);
// Starts moving or sizing `w` from a press on its frame; true if started.
bool StartFrameTracking(Window& w, LRESULT hit, POINT screen);
// While tracking, mouse input goes here; true when consumed.
bool TrackFrameMouse(UINT message, POINT screen);
bool IsTrackingFrame();

// Menus (menu_calls.cpp).
void PaintMenuBar(Window& top);
void TrackMenuBar(Window& top, POINT stripPoint);
void KeyboardMenu(Window& top, WORD key);
HMENU LoadClassMenu(HINSTANCE instance, const char* name);
void DestroyWindowMenu(HMENU menu);

// Extra bytes of windows and classes (window_attributes.cpp, classes.cpp):
// a word or long at a byte offset, as the program stored it. Reading past
// the bytes gives 0; writing past them stores nothing and answers false.
inline bool ExtraRange(const std::vector<BYTE>& extra, int index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) + size <= extra.size();
}

template <typename T>
T ReadExtra(const std::vector<BYTE>& extra, int index) {
  if (!ExtraRange(extra, index, sizeof(T))) return 0;
  T value;
  std::memcpy(&value, &extra[static_cast<std::size_t>(index)], sizeof value);
  return value;
}

template <typename T>
bool WriteExtra(std::vector<BYTE>& extra, int index, T value) {
  if (!ExtraRange(extra, index, sizeof(T))) return false;
  std::memcpy(&extra[static_cast<std::size_t>(index)], &value, sizeof value);
  return true;
}

// The one descriptor that stands for the session's and the wait source's
// together (wait_source.h; -1 for none), kept in the context.
int CombinedWaitDescriptor(int session, int source);

}  // namespace wm

namespace wm {
// Moves activation to another top-level window than `leaving` (its owner
// first), or to none (focus.cpp).
void ActivateOtherThan(HWND leaving);
// Sets a window's outer rectangle, repaints what it uncovers and covers,
// and sends WM_MOVE / WM_SIZE (window_placement.cpp).
void SetWindowRectInternal(Window& w, const RECT& rect);
// Invalidates a window and every descendant, frames included.
void InvalidateTree(Window& w);
}  // namespace wm
