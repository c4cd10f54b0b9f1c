// The dialog manager: dialogs from templates (see
// platform/user/resources/resources.h), modal and modeless, the dialog
// keyboard (Tab, Shift+Tab, arrows within a group, Enter for the default
// button, Escape for Cancel) and the item helpers.
//
// Dialog units become pixels with the dialog font's base units: x pixels =
// x units * average character width / 4, y pixels = y units * character
// height / 8. For the System font the platform measures an average width of
// 7 and a height of 16 pixels, so a 226 x 69 unit dialog has a client area
// of 395 x 138 pixels.
//
// A dialog, modal or not, that cannot be built (a missing template, a
// control class nobody registered, a window that cannot be created) writes
// the reason to stderr; CreateDialog then gives 0 and DialogBox -1.
#pragma once

#include "platform/user/resources/resources.h"
#include "platform/user/user.h"

// Answers TRUE for a message it handled; for WM_INITDIALOG, TRUE lets the
// dialog manager put the focus on the first WS_TABSTOP control.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// The class of dialogs whose template names no class of its own.
constexpr const char* kDialogClassName = "#32770";

HWND CreateDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                               LPARAM param);

// Modal: the owner's top-level window is disabled while the dialog's own
// loop runs (timers and paint go on; accelerators are not translated).
// Returns the EndDialog result, or -1 when the dialog could not be made.
int DialogBox(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param);
int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                           LPARAM param);
// Ends a modal dialog's loop with `result`; the window goes when the loop
// ends (a modeless dialog stays until DestroyWindow).
BOOL EndDialog(HWND dialog, int result);

// The dialog class's window procedure: a class of one's own for dialogs
// passes what it does not handle here.
LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog-style keyboard handling for `dialog` (any window with child
// controls): handles the message if it is for `dialog` or one of its
// children, translating and dispatching it as well. FALSE: not for it.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

void SetDlgItemText(HWND dialog, int id, LPCSTR text);
// Copies at most maxCount - 1 characters and a NUL; returns the count.
int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int maxCount);
void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

// Dialog units to pixels for this dialog's font.
void MapDialogRect(HWND dialog, RECT* rect);
// The System font's base units: width in the low word, height in the high.
LONG GetDialogBaseUnits();

// Runs a modal loop for `window` until `done` returns true or the window is
// gone, with `owner` (0: none) disabled meanwhile; WM_QUIT ends it early and
// is queued again for the loop outside. Used by dialogs and message boxes.
void RunModalLoop(HWND window, HWND owner, bool (*done)(HWND window));
