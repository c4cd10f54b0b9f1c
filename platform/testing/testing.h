// Tools for tests: a fresh headless display, input
// at a window's client coordinates, presented pixels, screenshots and the
// window tree. Everything here runs on the window thread.
#pragma once

#include <string>
#include <vector>

#include "platform/display/headless.h"
#include "platform/user/user.h"

// Destroys every window, puts a fresh window-manager context in place as a
// whole (platform/user/wm_context.h: queued messages, input, focus,
// capture, timers and all else it holds), and installs a new headless
// display. Returns it.
HeadlessDisplay& ResetToHeadless(SIZE screen = SIZE{1024, 768});

// Handles messages until none is waiting (no wait, no idle hook); returns
// how many were dispatched. Stops early at WM_QUIT and leaves it queued.
int PumpMessages();

// Presents every window now (what a loop does before it waits).
void FlushDisplay();

// A presented pixel at a window's client coordinates (any window, child or
// top-level); 0xFFFFFFFF outside its top-level surface.
COLORREF ClientPixel(HWND hwnd, int x, int y);

// Mouse input at a window's client coordinates, through the display, as a
// user would give it.
void MouseMoveClient(HWND hwnd, int x, int y);
void MouseDownClient(HWND hwnd, int x, int y, int button = 0);
void MouseUpClient(HWND hwnd, int x, int y, int button = 0);
void ClickClient(HWND hwnd, int x, int y, int button = 0);
// A turn of the wheel (120 a notch) with the pointer there.
void WheelClient(HWND hwnd, int x, int y, int delta);
// The same at screen coordinates (on whatever top-level window is there).
void MouseMoveScreen(POINT screen);
void MouseDownScreen(POINT screen, int button = 0);
void MouseUpScreen(POINT screen, int button = 0);

// Keys to the display (they reach the focus window).
void PressKey(UINT virtualKey);
void TypeText(const std::string& text);

// Writes a top-level window's presented surface as PNG; false on failure.
bool SaveWindowPng(HWND topLevel, const std::string& path, std::string* error = nullptr);

struct WindowInfo {
  HWND hwnd = 0;
  HWND parent = 0;
  int depth = 0;
  std::string className;
  std::string text;
  int id = 0;
  RECT rect;  // screen coordinates
  DWORD style = 0;
};
// Every window of the process, top-level windows in z-order, each followed
// by its children (depth first).
std::vector<WindowInfo> WindowTree();
std::string DescribeWindowTree();
