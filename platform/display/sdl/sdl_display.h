// The real display: one SDL2 window per top-level window. Framebuffers are
// shown through SDL's window surface with framebuffer acceleration off
// (no GL context: a few MB and almost no CPU for small updates), scaled by
// a whole number on HiDPI screens, nearest-neighbour.
//
// The platform keeps its own record of each window's show state; events
// from the window manager that only echo what the platform asked for are
// not reported back (see sdl_events.cpp).
#pragma once

#include <SDL2/SDL.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/display/display.h"
#include "platform/display/sdl/x11_connection.h"
#include "platform/display/sdl/x11_window_manager.h"

class SdlDisplay : public DisplayBackend {
 public:
  // Opens the display; nullptr with `error` set when no X11 or Wayland
  // display can be opened (SDL's off-screen drivers are refused unless
  // SDL_VIDEODRIVER asks for one).
  static std::unique_ptr<SdlDisplay> Open(std::string* error);
  ~SdlDisplay() override;

  const char* Name() const override { return "sdl"; }
  SIZE ScreenSize() const override;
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
  void Bell() override;

  int Scale() const { return scale_; }

 protected:
  bool PollNative(DisplayEvent& event) override;
  bool WaitNative(int timeoutMs) override;
  void WakeNative() override;
  // On X11 the wait polls the watched descriptor itself; in SDL's own wait
  // (before the first window, or on Wayland) a helper thread does.
  bool WaitWatchesDescriptor() const override { return ownWait_; }

 private:
  struct NativeWindow {
    SDL_Window* window = nullptr;
    NativeWindowShape shape;
    NativeShowState state = NativeShowState::Hidden;
    // The platform changed the state and the window manager has not yet
    // reached it: its state events are echoes, not the user's doing.
    bool settling = false;
    SIZE shownSize{0, 0};      // of the surface last presented
    // SDL recreated the window surface: the next Present shows the whole
    // surface (the window manager is asked for one with an Exposed event).
    bool surfaceLost = false;
    POINT mouse;               // last pointer position (surface coordinates)
    unsigned long xwindow = 0;  // on X11
    // The window manager said how thick its frame is: the outer rectangle
    // is the frame's, and moves place the frame (x11_window_manager.h).
    bool framed = false;
    sdl::FrameExtents frame;    // native pixels
  };

  SdlDisplay(Uint32 wakeEventType, int scale);
  NativeWindow* Find(NativeWindowId id);
  NativeWindow* FindSdl(Uint32 sdlWindowId, NativeWindowId* id);
  // Copies rectangles of `source` to the window and updates them on screen
  // (or the whole native window, grey parts included).
  void Blit(NativeWindow& w, const Surface& source, const std::vector<RECT>& rects, bool wholeWindow);
  // The native window lost its contents: grey until the window manager
  // presents the whole surface again, which an Exposed event asks for.
  void LoseSurface(NativeWindowId id, NativeWindow& w);
  POINT ToSurface(NativeWindow& w, int x, int y);
  // Where the drawn area lies inside the outer rectangle (platform pixels).
  POINT ClientOffset(const NativeWindow& w) const;
  // Asks the X server to put the window where its shape says.
  void MoveNative(NativeWindow& w);
  // Talks to the window manager about a new X11 window: its owner, its
  // frame.
  void IntroduceToWindowManager(NativeWindow& w);
  NativeShowState ActualState(NativeWindow& w);

  // Event translation (sdl_events.cpp).
  void Translate(const SDL_Event& e);
  void TranslateKey(const SDL_Event& e);
  void TranslateText(const SDL_Event& e);
  void TranslateMouse(const SDL_Event& e);
  void TranslateWindowEvent(const SDL_Event& e);
  DisplayEvent EventFor(NativeWindowId id, DisplayEvent::Kind kind);

  Uint32 wakeEventType_;
  int scale_;
  std::atomic<bool> wakePending_{false};
  std::map<NativeWindowId, NativeWindow> windows_;
  std::map<Uint32, NativeWindowId> bySdlId_;
  NativeWindowId focused_ = 0;
  std::deque<DisplayEvent> ready_;
  // Once a window exists on X11 the loop waits on the connection and on
  // wakeEvent_ itself (x11_connection.h); before, and elsewhere, in SDL.
  sdl::X11Connection x11_;
  // Whether an EWMH window manager runs (-1: not asked yet), and whether
  // it answers requests for its frame (false after one went unanswered).
  int windowManager_ = -1;
  bool frameRequestsAnswered_ = true;
  std::atomic<bool> ownWait_{false};
  int wakeEvent_ = -1;
  bool sdlJustRead_ = false;  // SDL read the connection at the end of a wait
};

// The factory the backend list uses (nullptr when no display opens).
std::unique_ptr<DisplayBackend> OpenSdlDisplay(std::string* error);
