// What a window manager or a desktop's tools send to a window on the
// user's behalf: the close button's WM_DELETE_WINDOW, and requests to add
// or remove _NET_WM_STATE flags (maximised...); and where a window is. Xvfb has no window manager
// of its own; the tests act as one, or ask a real one (openbox).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `window` is the X window id as xdotool prints it (decimal).
bool SendCloseRequest(const std::string& display, const std::string& window);
// Asks the window manager to add (or remove) two state flags, for example
// "_NET_WM_STATE_MAXIMIZED_VERT" and "_NET_WM_STATE_MAXIMIZED_HORZ".
bool RequestWindowState(const std::string& display, const std::string& window, bool add, const char* first,
                        const char* second);

// Waits until a window manager manages new windows: maps a probe window
// until it gets reparented into a frame (asking again every half second,
// since a manager still starting up may drop the first request). False
// after `timeoutMs`.
bool WaitForWindowManager(const std::string& display, int timeoutMs);

// A rectangle on the screen.
struct ScreenBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};
// Where `window` is on the screen, or with `frame` the window manager's
// frame around it (the ancestor just below the root; the window itself
// when nothing frames it). False when the window does not exist.
bool WindowOnScreen(const std::string& display, const std::string& window, bool frame, ScreenBox* box);

// What a dock or a task bar reads of a window: its WM_CLASS class ("" when
// it has none) and the first image of its _NET_WM_ICON (ARGB words, a row
// after another; false when it has no icon).
std::string WindowClassOf(const std::string& display, const std::string& window);
struct WindowIconImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};
bool WindowIconOf(const std::string& display, const std::string& window, WindowIconImage* icon);

// Hears the X server's bell as a desktop's sound theme does (the XKB
// extension's bell notices): made before the bell rings, then asked how
// many rings came within `timeoutMs` (waiting for at least `atLeast`).
class BellListener {
 public:
  explicit BellListener(const std::string& display);
  ~BellListener();
  BellListener(const BellListener&) = delete;
  BellListener& operator=(const BellListener&) = delete;
  bool Listening() const { return listening_; }
  int Rings(int atLeast, int timeoutMs);

 private:
  void* display_ = nullptr;  // Xlib's Display
  int eventBase_ = 0;
  bool listening_ = false;
  int rings_ = 0;
};

// Binds every character of `utf8` that no key of the server's keyboard map
// types to a key code of its own that had none, and keeps it so. xdotool
// binds such a character to a spare key code only while it types it, and a
// program that reads its events late then looks the key up in the map of
// a later moment (another character, or none); with the characters bound
// before, typing changes no map. False, with `error` set, when the map has
// too few spare key codes.
bool BindCharactersToSpareKeys(const std::string& display, const std::string& utf8, std::string* error);
