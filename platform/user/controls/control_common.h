// What the standard controls share: notifications to the parent, colours
// asked of the parent, the font set with WM_SETFONT, and a repaint.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace controls {

// WM_COMMAND to the parent: the id in wParam, the control and the
// notification code in lParam.
void NotifyParent(HWND control, WORD code);
// Asks the parent for the colours of `kind` (CTLCOLOR_...) through
// WM_CTLCOLOR; sets the text and background colours of `dc` and returns the
// background brush (the parent's answer, or the window colour).
HBRUSH ParentColors(HWND control, HDC dc, WORD kind);
// The font given with WM_SETFONT (0: the System font).
HFONT ControlFont(HWND control);
void SetControlFont(HWND control, HFONT font);
// Answers WM_SETFONT / WM_GETFONT; true when `message` was one of them.
bool HandleFontMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Invalidates the whole client area (with erase).
void Repaint(HWND control);
// The low byte of the style: the control's kind (BS_..., SS_...).
DWORD StyleKind(HWND control);

// Registers one class with the common settings of the standard controls.
void RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle, int cursor);

}  // namespace controls
