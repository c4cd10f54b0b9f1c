// The headless display: no screen at all. Framebuffers live in memory,
// input is scripted by tests, and time is the kernel's virtual clock.
//
// Waiting: when every loop would wait, the idle hook runs (it may script
// input, post messages or advance the clock). When it does nothing and the
// wait has a timeout (a timer is due later), the virtual clock jumps to the
// timer instead of sleeping (with the real clock the wait sleeps). When the
// wait has no timeout and nothing can ever end it, Wait throws HeadlessStall
// with a clear message instead of hanging. A watched descriptor
// (WatchDescriptor) counts as something that can end it: the wait then
// blocks on it; with the virtual clock it is looked at without waiting, and
// when it is readable the clock does not move.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/display/display.h"

class HeadlessStall : public DisplayStall {
 public:
  using DisplayStall::DisplayStall;
};

class HeadlessDisplay : public DisplayBackend {
 public:
  explicit HeadlessDisplay(SIZE screen = SIZE{1024, 768});
  ~HeadlessDisplay() override;

  struct NativeWindow {
    NativeWindowShape shape;
    NativeShowState state = NativeShowState::Hidden;
    Surface framebuffer;  // what has been presented so far
    int raiseCount = 0;
    int presentCount = 0;
    std::vector<RECT> lastChanged;  // the rectangles the last Present named
    bool hasIcon = false;
    Surface icon;                // the last icon handed over
    std::vector<bool> iconMask;  // true where the icon is opaque
  };

  // --- DisplayBackend
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() const override { return screen_; }
  void CreateNativeWindow(const NativeWindowShape& shape) override;
  void DestroyNativeWindow(NativeWindowId id) override;
  void SetTitle(NativeWindowId id, const std::string& title) override;
  void SetIcon(NativeWindowId id, const Surface& image, const std::vector<bool>& mask) override;
  void SetShowState(NativeWindowId id, NativeShowState state) override;
  void Raise(NativeWindowId id) override;
  void Place(NativeWindowId id, const RECT& outer, SIZE surfaceSize) override;
  bool WindowManagerFrame(NativeWindowId id, NativeFrame* frame) override;
  void Present(NativeWindowId id, const Surface& surface, const std::vector<RECT>& changed) override;
  std::string GetClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  // No sound: counted, for tests.
  void Bell() override { ++bells_; }
  int Bells() const { return bells_; }

  // --- waiting
  // Returns true when it did something that may give the loop work.
  using IdleHook = std::function<bool()>;
  void SetIdleHook(IdleHook hook);
  // True while something outside this thread (another process of the
  // session) may wake the loop: a wait without timeout then blocks instead
  // of reporting a stall.
  void SetExternalWakeSource(bool present) override;
  int IdleCalls() const { return idleCalls_; }

  // --- queries
  const NativeWindow* Find(NativeWindowId id) const;
  // Native windows, top of the stacking order first.
  std::vector<NativeWindowId> Stacking() const { return stacking_; }
  // A presented pixel of a window's surface (0x00BBGGRR), or 0xFFFFFFFF
  // outside it or for an unknown window.
  COLORREF Pixel(NativeWindowId id, int x, int y) const;

  // --- scripted input, in surface coordinates of a native window
  void KeyDown(NativeWindowId id, UINT virtualKey, BYTE typed = 0);
  void KeyUp(NativeWindowId id, UINT virtualKey);
  // Down and up.
  void PressKey(NativeWindowId id, UINT virtualKey);
  // Each byte of `text` (in the platform's code page) as a key press that
  // types it, or as a character without a key where no key types it (any
  // byte above 0x7F, so that a character of several bytes under UTF-8
  // comes as that many characters, first byte first, as the real display
  // sends it).
  void TypeText(NativeWindowId id, const std::string& text);
  void MouseDown(NativeWindowId id, int x, int y, int button = 0);
  void MouseUp(NativeWindowId id, int x, int y, int button = 0);
  void MouseMove(NativeWindowId id, int x, int y);
  // A turn of the wheel with the pointer at x, y (120 a notch, away from
  // the user positive).
  void Wheel(NativeWindowId id, int x, int y, int delta);
  void Click(NativeWindowId id, int x, int y, int button = 0);
  void Activate(NativeWindowId id);  // the window manager focuses it
  void RequestClose(NativeWindowId id);
  // The user changes the state through the window manager.
  void UserSetState(NativeWindowId id, NativeShowState state);
  // Acts as a window manager that frames windows made from now on with
  // `frame` (a window with a caption) or no frame at all (without one);
  // by default no window manager says anything about a frame.
  void FrameNewWindows(const NativeFrame& frame) { managerFrame_ = frame; framesWindows_ = true; }

  // The virtual key a typed 1252 character comes from (letters, digits,
  // space, Enter...; 0 for characters without their own key).
  static UINT VirtualKeyForChar(BYTE c);

 protected:
  bool PollNative(DisplayEvent& event) override;
  bool WaitNative(int timeoutMs) override;
  void WakeNative() override;
  bool WaitWatchesDescriptor() const override { return true; }

 private:
  SIZE screen_;
  std::map<NativeWindowId, NativeWindow> windows_;
  std::vector<NativeWindowId> stacking_;
  std::string clipboard_;
  int bells_ = 0;
  IdleHook idleHook_;
  bool framesWindows_ = false;
  NativeFrame managerFrame_;
  bool externalWakeSource_ = false;
  int idleCalls_ = 0;
  // A wake is the flag (looked at without a system call) and a count on
  // the eventfd (what a blocked wait polls, beside the watched descriptor).
  std::atomic<bool> woken_{false};
  int wakeEvent_ = -1;
};

// The headless backend in use, or nullptr when another backend runs.
HeadlessDisplay* Headless();
