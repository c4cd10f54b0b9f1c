// The window manager's own records: classes, windows and the handle table.
// Internal to platform/user.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/rect_math.h"
#include "platform/gdi/surface.h"
#include "platform/user/user.h"

namespace wm {

struct WindowClass {
  WNDCLASS wc;
  std::string name;
  std::string menuName;
  std::vector<BYTE> extra;
  int windowCount = 0;
};

enum class ShowState { Normal, Minimized, Maximized };

struct Insets {
  int left = 0, top = 0, right = 0, bottom = 0;
  int caption = 0;  // included in top
  int menu = 0;     // included in top
};

// A state a control or service keeps for the window (window_state.h).
struct StateSlot {
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  const void* key = nullptr;
  Owned state{nullptr, nullptr};
};

struct Window {
  HWND handle = 0;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;         // outer rectangle, parent client coordinates (screen for top-level)
  RECT normalRect;   // rectangle to restore from minimised or maximised
  ShowState state = ShowState::Normal;
  HWND parent = 0;   // 0 for top-level windows
  HWND owner = 0;
  std::vector<HWND> children;  // z-order, topmost first
  std::string text;
  WORD id = 0;
  HMENU menu = 0;
  HINSTANCE instance = 0;
  std::vector<BYTE> extra;

  RECT update;       // invalid client area (client coordinates), empty if none
  bool updateErase = false;
  bool frameDirty = false;  // the platform-drawn frame needs drawing
  bool destroying = false;
  bool created = false;     // WM_CREATE answered

  // Top-level windows only: the framebuffer of the drawn area (menu bar and
  // client) and what changed in it since it was last presented.
  std::unique_ptr<Surface> surface;
  std::vector<RECT> dirty;
  bool native = false;
  // The frame a window manager draws around the native window, where it
  // says how thick it is: it takes the place of the platform's own frame
  // and caption (menu 0; the menu bar is the platform's).
  bool hasManagerFrame = false;
  Insets managerFrame;

  // The states of controls and services, freed with the record.
  std::vector<StateSlot> states;
};

// Returns nullptr for an unknown handle.
Window* Find(HWND hwnd);
Window* FindLive(HWND hwnd);  // also nullptr while it is being destroyed
std::vector<HWND>& TopLevels();  // z-order, topmost first
std::unordered_map<HWND, std::unique_ptr<Window>>& AllWindows();
HWND AllocateHandle();
void ReleaseHandle(HWND hwnd);

std::shared_ptr<WindowClass> FindClass(const std::string& name);

// Geometry.
Insets NonClientInsets(const Window& w);
bool IsTopLevel(const Window& w);
Window* TopLevelOf(Window* w);
RECT ClientRectInParent(const Window& w);  // client area, parent client coordinates
POINT ClientOriginOnScreen(const Window& w);
POINT WindowOriginOnScreen(const Window& w);
// Top-left of the top-level window's drawn area (below its native frame), on screen.
POINT SurfaceOriginOnScreen(const Window& topLevel);
SIZE SurfaceSize(const Window& topLevel);
bool IsVisibleTree(const Window& w);  // WS_VISIBLE here and on every ancestor
bool IsEnabledTree(const Window& w);

// Rectangle helpers: the platform's one rectangle module.
using gdi::Contains;
using gdi::Intersection;
using gdi::IsEmpty;
using gdi::Offset;
using gdi::Subtract;
using gdi::SubtractAll;
using gdi::Union;

// Sends a message straight to a window procedure (no hooks, no checks).
LRESULT Call(Window& w, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace wm
