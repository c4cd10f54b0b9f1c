// Window text, ids, enabling, window longs and words, procedure values.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

// Reads and changes what a window's record holds, and turns window procedures into numbers that
// fit a LONG. WndProcToLong gives a procedure its position in a shared table plus one: the first
// gets 1, asking again gives 1 again, and 0 stands for no procedure. GetWindowLong hands such
// numbers out; SetWindowLong and the LONG form of CallWindowProc turn them back through
// WndProcFromLong, with procMutex guarding the table. Text travels as messages to the window's
// procedure, while ids, styles and extra bytes are taken straight from the record.
LONG WndProcToLong(WNDPROC proc) {
  if (!proc) return 0;
  Registry& registry = *Ctx().registry;
  std::lock_guard lock(registry.procMutex);
  auto& procs = registry.procs;
  auto it = std::find(procs.begin(), procs.end(), proc);
  if (it != procs.end()) return static_cast<LONG>(it - procs.begin()) + 1;
  procs.push_back(proc);
  return static_cast<LONG>(procs.size());
}

// Number 1 is entry 0. Zero, negative numbers and numbers past the end of the table give nullptr,
// so a value that was not handed out is not called.
WNDPROC WndProcFromLong(LONG value) {
  Registry& registry = *Ctx().registry;
  std::lock_guard lock(registry.procMutex);
  const auto& procs = registry.procs;
  if (value <= 0 || static_cast<std::size_t>(value) > procs.size()) return nullptr;
  return procs[static_cast<std::size_t>(value) - 1];
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT CallWindowProc(LONG procValue, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProc(WndProcFromLong(procValue), hwnd, message, wParam, lParam);
}

WNDPROC GetWindowProc(HWND hwnd) {
  Window* w = Find(hwnd);
  return w ? w->proc : nullptr;
}

// Nothing is sent to the window. The returned procedure is the caller's only link to the earlier
// behaviour, to be reached through CallWindowProc; nullptr means nothing was replaced.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
  Window* w = Find(hwnd);
  if (!w || !proc) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  const BOOL set = SendMessage(hwnd, WM_SETTEXT, 0, PtrToLParam(text ? text : "")) ? TRUE : FALSE;
  if (set) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hwnd, 0);
  return set;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int maxCount) {
  if (!buffer || maxCount <= 0) return 0;
  // Emptied first, so the caller has a terminated string even when the window is gone or its
  // procedure ignores the message.
  buffer[0] = '\0';
  if (!IsWindow(hwnd)) return 0;
  // The count is capped at 16 bits: 70000 is sent as 65535.
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(maxCount, 0xFFFF)),
                                      PtrToLParam(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
  if (!IsWindow(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Find(hwnd);
  if (!w) return FALSE;
  const bool wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    // The style changes before WM_ENABLE goes out, so a handler that asks IsWindowEnabled gets the
    // new state.
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    // A disabled window keeps neither the focus nor the capture.
    if (GetFocus() == hwnd || IsChild(hwnd, GetFocus())) SetFocus(0);
    if (GetCapture() == hwnd) ReleaseCapture();
    // Moving the focus or the capture can run handlers that destroy the window, hence the fresh
    // lookup.
    if (Find(hwnd)) SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  if (Find(hwnd) && wasDisabled != !enable) NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd, 0);
  // The result is the state before the call: TRUE if the window had been disabled, not whether the
  // call succeeded.
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Find(hwnd);
  return w && w->parent ? w->id : 0;
}

// Searches direct children only, front to back, and the first match wins. Ids are compared as
// WORDs, so -1 finds a child whose id is 65535.
HWND GetDlgItem(HWND parent, int id) {
  Window* p = Find(parent);
  if (!p) return 0;
  for (HWND child : p->children)
    if (Window* c = Find(child); c && c->id == static_cast<WORD>(id)) return child;
  return 0;
}

LONG GetWindowLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWL_WNDPROC: return WndProcToLong(w->proc);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_ID: return w->parent ? w->id : 0;
    case GWW_HINSTANCE: return w->instance;
    case GWW_HWNDPARENT: return w->parent ? w->parent : w->owner;
    default: return ReadExtra<LONG>(w->extra, index);
  }
}

LONG SetWindowLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // For GWL_WNDPROC this read also enters the current procedure in the table, so the number
  // returned can be given to CallWindowProc later.
  const LONG old = GetWindowLong(hwnd, index);
  switch (index) {
    case GWL_WNDPROC:
      // A number the table does not know leaves the procedure as it was and returns 0.
      if (WNDPROC proc = WndProcFromLong(value)) w->proc = proc;
      else return 0;
      break;
    case GWL_STYLE: {
      // Visibility changes only through ShowWindow; the frame is redrawn.
      const DWORD keep = w->style & WS_VISIBLE;
      w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | keep;
      w->frameDirty = true;
      break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWL_ID: w->id = static_cast<WORD>(value); break;
    case GWW_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); break;
    default:
      if (!WriteExtra(w->extra, index, value)) return 0;
  }
  return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Negative indexes name the record's own fields and share GetWindowLong's switch; only the low
  // word of the result survives. Indexes from 0 up address the class's extra bytes.
  if (index < 0) return static_cast<WORD>(GetWindowLong(hwnd, index));
  return ReadExtra<WORD>(w->extra, index);
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index < 0) return static_cast<WORD>(SetWindowLong(hwnd, index, value));
  const WORD old = ReadExtra<WORD>(w->extra, index);
  return WriteExtra(w->extra, index, value) ? old : 0;
}
