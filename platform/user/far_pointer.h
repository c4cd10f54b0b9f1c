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
#pragma once

#include "platform/kernel/types.h"

LPARAM PtrToLParam(const void* pointer);
void* LParamToPtr(LPARAM token);

template <class T>
T* LParamTo(LPARAM token) {
  return static_cast<T*>(LParamToPtr(token));
}
