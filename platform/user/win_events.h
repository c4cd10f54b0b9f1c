// Window events: the window manager says what changed in its windows, so
// that an accessibility layer can tell a screen reader (focus moved, a
// window was shown, a list's selection moved, a text changed). One
// procedure may listen; with none installed an event costs one test.
//
// The event numbers are those of the later platform's NotifyWinEvent;
// EVENT_OBJECT_PAINTED is ours (a window drew its content anew, which a
// window describing itself through WM_GETOBJECT may have changed).
// `child` is 0 for the window itself, or the 1-based index of a row of a
// list box.
#pragma once

#include "platform/kernel/types.h"

constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;     // a top-level window became the active one
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;        // a list's rows changed
constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;      // a list's highlighted row moved (child: the row, 0 none)
constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;    // enabled or disabled
constexpr DWORD EVENT_OBJECT_LOCATIONCHANGE = 0x800B;
constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;     // the window's text
constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;    // an edit's text
constexpr DWORD EVENT_OBJECT_TEXTSELECTIONCHANGED = 0x8014;  // an edit's caret or selection
constexpr DWORD EVENT_OBJECT_PAINTED = 0x80F0;

using WinEventProc = void (*)(DWORD event, HWND hwnd, LONG child);

// Installs the one listener (nullptr: none).
void SetWinEventProc(WinEventProc proc);
// Called by the window manager and its controls where things happen.
void NotifyWinEvent(DWORD event, HWND hwnd, LONG child);
