// The display backend: what the window manager needs from a screen. Only
// top-level windows become native windows; the window manager draws
// everything inside them into a Surface and hands changed rectangles over.
// Backends: "headless" (memory only, for tests) and "sdl" (real windows).
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/kernel/types.h"

// A native window is named by the handle of its top-level window.
using NativeWindowId = HWND;

enum class NativeShowState { Hidden, Normal, Minimized, Maximized };

struct NativeWindowShape {
  NativeWindowId id = 0;
  std::string title;  // in the platform's code page (platform/kernel/code_page.h)
  RECT outer;         // screen position and outer size the program asked for
  SIZE surfaceSize;   // the part the platform draws: client area plus menu bar
  bool resizable = false;
  bool hasCaption = true;
  // The top-level window this one belongs to (a dialog's or message box's
  // owner), 0 for none: the window manager keeps it above its owner.
  NativeWindowId owner = 0;
};

// The thickness of the frame a window manager draws around a native
// window, in the platform's pixels.
struct NativeFrame {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// One input or window-manager event. Mouse positions are in the surface
// coordinates of the top-level window (its drawn area, (0, 0) top-left).
struct DisplayEvent {
  enum class Kind {
    KeyDown,       // virtualKey, typed (0 or the one-byte character it typed), repeat
    KeyUp,         // virtualKey
    // typed: a byte of text with no key of its own (input methods, paste,
    // characters of several bytes): in the platform's code page; a
    // character of several bytes comes as that many Char events in a row,
    // its first byte first, as the platform's double-byte editions sent them
    Char,
    MouseDown,     // button 0 left, 1 right, 2 middle; x, y
    MouseUp,       // button; x, y
    MouseMove,     // x, y
    Wheel,         // wheel: +120 a notch away from the user; x, y
    FocusGained,   // the native window became the active one
    FocusLost,
    CloseRequest,  // the user asked the window manager to close it
    StateChanged,  // state: the user minimised, maximised or restored it
    Resized,       // width, height: new surface size chosen by the user
    Moved,         // x, y: new outer position on the screen
    Exposed,       // the native window lost what it showed: present the whole surface again
  };
  Kind kind = Kind::KeyDown;
  NativeWindowId window = 0;
  UINT virtualKey = 0;
  BYTE typed = 0;
  bool repeat = false;
  int button = 0;
  int x = 0;
  int y = 0;
  int wheel = 0;
  int width = 0;
  int height = 0;
  NativeShowState state = NativeShowState::Normal;
};

class DescriptorWaker;

// Thrown by a Wait that nothing can ever end (no timeout, no event, no
// descriptor, no other process to wake it): a program that would wait for
// good ends with this message instead. Only a display without a user (the
// headless one) can know that.
class DisplayStall : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DisplayBackend {
 public:
  DisplayBackend();
  virtual ~DisplayBackend();

  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() const = 0;

  virtual void CreateNativeWindow(const NativeWindowShape& shape) = 0;
  virtual void DestroyNativeWindow(NativeWindowId id) = 0;
  virtual void SetTitle(NativeWindowId id, const std::string& title) = 0;
  // 32-bit 0x00RRGGBB pixels; `mask` true where the icon is opaque.
  virtual void SetIcon(NativeWindowId id, const Surface& image, const std::vector<bool>& mask) = 0;
  virtual void SetShowState(NativeWindowId id, NativeShowState state) = 0;
  virtual void Raise(NativeWindowId id) = 0;
  virtual void Place(NativeWindowId id, const RECT& outer, SIZE surfaceSize) = 0;
  // The frame the window manager draws around the window, when it says
  // (false: no window manager, or one that does not tell; the platform
  // then lays out its own frame inside the outer rectangle). With a frame
  // known, `outer` of Place is the frame's outer rectangle and the surface
  // fills what the frame leaves.
  virtual bool WindowManagerFrame(NativeWindowId, NativeFrame*) { return false; }
  // Shows the listed rectangles (surface coordinates) of the window's surface.
  virtual void Present(NativeWindowId id, const Surface& surface, const std::vector<RECT>& changed) = 0;

  virtual std::string GetClipboardText() = 0;  // in the platform's code page
  virtual void SetClipboardText(const std::string& text) = 0;

  // Sounds the user's bell (MessageBeep), where the display has one.
  virtual void Bell() = 0;

  // Takes the next event, or false when none is ready. Events injected with
  // Inject come first.
  bool PollEvent(DisplayEvent& event);
  // Blocks until an event may be ready, `timeoutMs` passed (-1: no limit),
  // Wake is called or the watched descriptor is readable. Returns at once
  // when injected events are waiting. True when the wait found the watched
  // descriptor readable; false says nothing about it (a wait that ended for
  // another reason may not have looked).
  bool Wait(int timeoutMs);
  // Window thread: Wait also ends when `fd` becomes readable (-1: no
  // descriptor). The display never reads it; whoever owns it does, after
  // the wait. Cheap enough to be called before every wait.
  void WatchDescriptor(int fd) { watched_ = fd; }
  // Thread-safe: ends a Wait in progress (or the next one).
  void Wake();
  // True while something outside this thread (another process of the
  // session) may end a wait: a display that reports stalls then waits
  // instead. A display with a user never stalls, so it ignores this.
  virtual void SetExternalWakeSource(bool /*present*/) {}
  // Thread-safe: queues an event as if the user had made it (scripted input,
  // keys played by another program of the session).
  void Inject(const DisplayEvent& event);

 protected:
  // The backend's own events and wait. WaitNative must return early when
  // WakeNative is called from another thread. When WaitWatchesDescriptor()
  // it also returns when WatchedDescriptor() is readable, and says so;
  // otherwise a helper thread watches the descriptor and wakes it.
  virtual bool PollNative(DisplayEvent& event) = 0;
  virtual bool WaitNative(int timeoutMs) = 0;
  virtual void WakeNative() = 0;
  virtual bool WaitWatchesDescriptor() const { return false; }

  bool HasInjected();
  int WatchedDescriptor() const { return watched_; }
  // Ends the helper thread; a backend that may use it calls this first in
  // its destructor, as the thread calls WakeNative.
  void StopDescriptorWaker();

 private:
  std::mutex injectedMutex_;
  std::deque<DisplayEvent> injected_;
  int watched_ = -1;
  std::unique_ptr<DescriptorWaker> waker_;  // for a wait that cannot watch
};

// The backend in use: the one installed with UseDisplay (the program
// entry, tests), else on first use the one RequestedDisplay() names
// (program_display.h). When that cannot be opened the program stops with
// the message and exit status 1: it never runs without the display it
// asked for.
DisplayBackend& Display();
// Replaces the backend (tests, the platform entry). Takes ownership.
void UseDisplay(std::unique_ptr<DisplayBackend> backend);
bool HasDisplay();
