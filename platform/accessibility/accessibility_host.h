// What the accessibility bridge may call in the program that loaded it.
// The bridge is a shared library of its own (GLib, ATK, the AT-SPI bridge),
// loaded only when a screen reader listens; the window manager is linked
// into each program, so the bridge reaches it through this table of the
// platform's public calls, filled by the program's side
// (accessibility_loader.cpp) or by a test. The bridge builds everything it
// says from these calls alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/kernel/types.h"
#include "platform/user/wait_source.h"
#include "platform/user/win_events.h"

struct AccessibilityHost {
  std::uint32_t size = sizeof(AccessibilityHost);  // the caller's, checked by the bridge
  const char* programName = "";                   // the module name: the application's name

  // Windows.
  HWND (*getTopWindow)(HWND) = nullptr;
  HWND (*getWindow)(HWND, UINT) = nullptr;
  HWND (*getParent)(HWND) = nullptr;
  BOOL (*isWindow)(HWND) = nullptr;
  int (*getClassName)(HWND, LPSTR, int) = nullptr;
  int (*getWindowText)(HWND, LPSTR, int) = nullptr;
  int (*getWindowTextLength)(HWND) = nullptr;
  LONG (*getWindowLong)(HWND, int) = nullptr;
  BOOL (*getWindowRect)(HWND, RECT*) = nullptr;
  BOOL (*getClientRect)(HWND, RECT*) = nullptr;
  void (*clientToScreen)(HWND, POINT*) = nullptr;
  BOOL (*isWindowVisible)(HWND) = nullptr;
  BOOL (*isWindowEnabled)(HWND) = nullptr;
  BOOL (*isIconic)(HWND) = nullptr;
  HWND (*getFocus)() = nullptr;
  HWND (*setFocus)(HWND) = nullptr;
  HWND (*getActiveWindow)() = nullptr;
  HWND (*setActiveWindow)(HWND) = nullptr;
  LRESULT (*sendMessage)(HWND, UINT, WPARAM, LPARAM) = nullptr;
  BOOL (*postMessage)(HWND, UINT, WPARAM, LPARAM) = nullptr;
  LPARAM (*ptrToLParam)(const void*) = nullptr;

  // Menus.
  HMENU (*getMenu)(HWND) = nullptr;
  int (*getMenuItemCount)(HMENU) = nullptr;
  UINT (*getMenuItemID)(HMENU, int) = nullptr;
  HMENU (*getSubMenu)(HMENU, int) = nullptr;
  int (*getMenuString)(HMENU, UINT, LPSTR, int, UINT) = nullptr;
  UINT (*getMenuState)(HMENU, UINT, UINT) = nullptr;

  // Text in the platform's code page, and UTF-8.
  std::string (*utf8FromAnsi)(std::string_view) = nullptr;
  std::string (*ansiFromUtf8)(std::string_view) = nullptr;
  std::size_t (*charCount)(std::string_view) = nullptr;
  std::size_t (*bytesOfChars)(std::string_view, std::size_t) = nullptr;

  // What the bridge installs: its window-event listener and its wait.
  void (*setWinEventProc)(WinEventProc) = nullptr;
  void (*setWaitSource)(const WaitSource*) = nullptr;
};

// The bridge's one exported function: starts it on `host` (copied) and
// returns 1, or 0 when it cannot (no accessibility bus). Called once.
extern "C" int PlatformAccessibilityStart(const AccessibilityHost* host);
using PlatformAccessibilityStartFunction = int (*)(const AccessibilityHost*);
constexpr const char* kPlatformAccessibilityStartSymbol = "PlatformAccessibilityStart";
