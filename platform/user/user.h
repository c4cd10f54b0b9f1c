// The window manager's public calls: classes, windows, messages, timers,
// focus, painting and system colours, with the classic names and argument
// orders. Programs and the class library include this header (plus
// messages.h and constants.h for the numbers).
//
// Fixed non-client metrics (pixels). A window's rectangle is its outer size;
// the client area lies inside these insets:
//   thick frame (WS_THICKFRAME)               4 on every side
//   dialog frame (WS_DLGFRAME w/o WS_BORDER,
//                 or WS_EX_DLGMODALFRAME)      4 on every side
//   thin border (WS_BORDER, also WS_CAPTION)  1 on every side
//   caption (WS_CAPTION)                      18 more at the top
//   menu bar (a top-level window with a menu) 18 more at the top
// So a 640 x 480 WS_OVERLAPPEDWINDOW with a menu has a 632 x 436 client
// area. Top-level windows get their frame and caption from the native window
// manager; the platform only uses the same numbers to place the client area.
// Child windows get frame, caption and border drawn by the platform.
#pragma once

#include "platform/kernel/types.h"
#include "platform/user/constants.h"
#include "platform/user/far_pointer.h"
#include "platform/user/messages.h"

// ---------------------------------------------------------------- classes

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  // A brush handle, or a system colour number plus one (COLOR_WINDOW + 1).
  HBRUSH hbrBackground = 0;
  LPCSTR lpszMenuName = nullptr;
  LPCSTR lpszClassName = nullptr;
};

// Class names compare case-insensitively. Fails (returns 0) when the name is
// taken, empty, or the procedure is missing.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCSTR className, WNDCLASS* wc);
int GetClassName(HWND hwnd, LPSTR buffer, int maxCount);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
LONG GetClassLong(HWND hwnd, int index);
LONG SetClassLong(HWND hwnd, int index, LONG value);

// ---------------------------------------------------------------- windows

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = 0;
  HMENU hMenu = 0;  // the child id for a child window
  HWND hwndParent = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCSTR lpszName = nullptr;
  LPCSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

// Position or size the platform chooses (top-level windows only).
constexpr int CW_USEDEFAULT = static_cast<int>(static_cast<std::int16_t>(0x8000));

// For a child window `menu` is its id; for a top-level window a menu handle
// (0: the class menu, if the class names one and a menu loader is installed).
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                    void* param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// Children first; each window gets WM_DESTROY, then WM_NCDESTROY.
BOOL DestroyWindow(HWND hwnd);

BOOL IsWindow(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
HWND GetDesktopWindow();

// SW_ commands. Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL BringWindowToTop(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);  // returns whether it was disabled
BOOL IsWindowEnabled(HWND hwnd);

BOOL SetWindowText(HWND hwnd, LPCSTR text);       // through WM_SETTEXT
int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount);  // through WM_GETTEXT
int GetWindowTextLength(HWND hwnd);

int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);

// GetWindowLong / SetWindowLong indexes; non-negative indexes address the
// window's extra bytes.
constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
// GetClassWord / GetClassLong indexes; non-negative ones address the class's
// extra bytes.
constexpr int GCL_MENUNAME = -8;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;

// A window procedure is stored as a number: WNDPROC values pass through
// SetWindowLong(GWL_WNDPROC) and come back unchanged (subclassing).
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
WORD GetWindowWord(HWND hwnd, int index);
WORD SetWindowWord(HWND hwnd, int index, WORD value);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The same with the LONG that GetWindowLong(GWL_WNDPROC) returned. Procedure
// values are permanent (unlike pointer tokens, see far_pointer.h).
LRESULT CallWindowProc(LONG procValue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LONG WndProcToLong(WNDPROC proc);
WNDPROC WndProcFromLong(LONG value);
// The procedure of a window, typed (same as GetWindowLong(GWL_WNDPROC)).
WNDPROC GetWindowProc(HWND hwnd);
// Installs a new procedure and returns the previous one (subclassing).
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc);

// ------------------------------------------------------------ geometry

// Client rectangle: left and top are 0.
BOOL GetClientRect(HWND hwnd, RECT* rect);
// Outer rectangle in screen coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// x, y in the parent's client coordinates (screen for top-level windows).
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);

constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);

void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
// Maps points from one window's client coordinates to another's (0: screen).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible window under a screen point (0 for none).
HWND WindowFromPoint(POINT screenPoint);
// The direct child under a point in the parent's client coordinates; the
// parent itself when no child is there but the point is inside; 0 outside.
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
// Top-level windows of this process, top of the z-order first.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
// Every descendant, depth first, each parent before its children.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// Sibling order. Children are kept in z-order with the topmost first; a new
// child goes to the bottom, so a parent's children read in creation order
// until one is brought to the top.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND hwnd);  // 0: the topmost top-level window

// System metrics: the fixed numbers of the header comment.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
int GetSystemMetrics(int index);

// Extended style: a dialog frame (4 px) around a window.
constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;

// ------------------------------------------------------ focus and input

HWND SetFocus(HWND hwnd);  // returns the previous focus window
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);  // top-level windows; returns the previous one
HWND GetActiveWindow();
HWND SetCapture(HWND hwnd);
void ReleaseCapture();
HWND GetCapture();
// High bit: key down; low bit: toggled. State as of the message being
// handled (GetKeyState) or right now (GetAsyncKeyState).
std::int16_t GetKeyState(int virtualKey);
std::int16_t GetAsyncKeyState(int virtualKey);
BOOL GetCursorPos(POINT* point);

// Double-click time in milliseconds.
UINT GetDoubleClickTime();

// ------------------------------------------------------------- messages

// Same-process windows: a direct call of the window procedure. Windows of
// other processes of the session: through the session layer.
// HWND_BROADCAST: every top-level window; the result is 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Order: posted messages, input, WM_PAINT, WM_TIMER. GetMessage blocks until
// one exists and returns FALSE for WM_QUIT (its wParam is the exit code).
// Filtering by window and message range is supported (0, 0: everything).
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags);
// Blocks until a message (of any kind) is available.
void WaitMessage();
// WM_KEYDOWN / WM_SYSKEYDOWN with a typed character -> WM_CHAR / WM_SYSCHAR.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();
DWORD GetMessagePos();  // screen x in the low word, y in the high word
BOOL InSendMessage();
// Answers the message being sent from another process early (no-op here).
BOOL ReplyMessage(LRESULT result);

// ---------------------------------------------------------------- timers

using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
// Per window and id; setting a running id again replaces it. With hwnd 0 a
// new id is chosen and returned. Returns 0 when no timer is available.
UINT SetTimer(HWND hwnd, UINT id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT id);

// ---------------------------------------------------------------- painting

struct PAINTSTRUCT {
  HDC hdc = 0;
  BOOL fErase = FALSE;  // TRUE when the background still needs erasing
  RECT rcPaint;         // the update area, client coordinates
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[16] = {};
};

// rect 0: the whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
void ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT now if the window has an update area.
void UpdateWindow(HWND hwnd);
// RDW_ flags for RedrawWindow (rectangle form only).
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_FRAME = 0x0400;
BOOL RedrawWindow(HWND hwnd, const RECT* rect, UINT flags);

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
void EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A context for the client area, clipped to it, to the parents, and minus
// visible children and siblings above.
HDC GetDC(HWND hwnd);
// A context for the whole window, non-client area included.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

// The colour table (Windows 3.1 default scheme).
COLORREF GetSysColor(int index);
void SetSysColors(int count, const int* indexes, const COLORREF* colors);
// A brush of a system colour, owned by the platform (do not delete).
HBRUSH GetSysColorBrush(int index);
// The class brush value as a real brush: a system colour number plus one
// becomes that colour's brush; a brush handle is returned as it is.
HBRUSH ResolveClassBrush(HBRUSH classBrush);

// ---------------------------------------------------- menus and the caret

// A top-level window's menu handle; SetMenu also reserves or frees the menu
// bar strip. Menus themselves (CreateMenu, LoadMenu, drawing, tracking) come
// from the menu manager, which plugs in through platform/user/menu_hooks.h.
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
void DrawMenuBar(HWND hwnd);

// ------------------------------------------------- accelerators

struct ACCEL {
  BYTE fVirt = 0;  // FVIRTKEY, FSHIFT, FCONTROL, FALT
  WORD key = 0;    // virtual key with FVIRTKEY, else a character code
  WORD cmd = 0;
};
// A table from entries (the resource loader builds its tables with this).
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Turns a key message that matches an entry into WM_COMMAND (wParam the
// command, lParam high word 1) sent to `hwnd`; returns TRUE then.
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);

// --------------------------------------------------------- message boxes

// Implemented by the dialog manager; until it is installed (see
// platform/user/message_box_hook.h), the text goes to stderr and the default
// button is the answer.
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
void MessageBeep(UINT type);

// ---------------------------------------------------------------- help

// Asks the help viewer to show `helpFile` (HELP_INDEX, HELP_CONTEXT, ...;
// platform/user/win_help_hook.h is the seam). FALSE when no viewer could
// be asked.
BOOL WinHelp(HWND window, LPCSTR helpFile, UINT command, DWORD data);

// ----------------------------------------------------------- clipboard

// Text only (CF_TEXT, Windows-1252), kept by the display backend.
constexpr UINT CF_TEXT = 1;
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Copies the NUL-terminated text (not a global handle: this platform keeps
// clipboard data itself).
BOOL SetClipboardText(LPCSTR text);
// The clipboard text into buffer; returns the length written.
int GetClipboardText(LPSTR buffer, int maxCount);
BOOL IsClipboardFormatAvailable(UINT format);

// ---------------------------------------------------- rectangles

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* rect);
BOOL CopyRect(RECT* to, const RECT* from);
BOOL IsRectEmpty(const RECT* rect);
BOOL PtInRect(const RECT* rect, POINT point);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL EqualRect(const RECT* a, const RECT* b);
