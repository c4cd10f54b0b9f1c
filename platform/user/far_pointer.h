// Pointers in a 32-bit LPARAM. Messages such as WM_SETTEXT, WM_GETTEXT,
// WM_CREATE or LB_ADDSTRING carry a pointer in lParam, which was 32 bits wide
// on this platform; a 64-bit process cannot put its pointers there. Every
// pointer that travels in an LPARAM (or in a LONG) is turned into a 32-bit
// token here and back on the receiving side:
//
//   SendMessage(hwnd, WM_SETTEXT, 0, PtrToLParam(text));
//   auto* text = LParamTo<const char>(lParam);
//
// Tokens are valid within the process for the next 65536 conversions (the
// same pointer converted twice gives the same token while it lives), which
// covers every message in flight. 0 stays nullptr. A token that has expired
// or was never issued gives nullptr, never a wild pointer.
//
// Tokens never cross a process. A number that came in the lParam of a
// message from another process is held as foreign while that message waits
// and while it is handled: it then resolves to nothing, and no pointer is
// given it as a token (the session copies the text of WM_SETTEXT and
// WM_GETTEXT instead, see platform/session).
#pragma once

#include "platform/kernel/types.h"

LPARAM PtrToLParam(const void* pointer);
void* LParamToPtr(LPARAM token);

// Counted: each hold is ended by one release.
void HoldForeignLParam(LPARAM value);
void ReleaseForeignLParam(LPARAM value);

template <class T>
T* LParamTo(LPARAM token) {
  return static_cast<T*>(LParamToPtr(token));
}
