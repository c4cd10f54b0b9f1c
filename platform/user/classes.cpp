// Window classes: registration, lookup and the class fields.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include "platform/user/window_store.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

namespace wm {
namespace {

// Keeps the window classes in one map keyed by upper-cased name, so lookups ignore case.
// RegisterClass checks a WNDCLASS and stores it in a shared record that owns its strings and extra
// bytes. Windows refer to that record through their cls member, so what SetClassLong changes is
// seen through each window of the class.
std::string Folded(const char* name) {
  std::string s = name ? name : "";
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::map<std::string, std::shared_ptr<WindowClass>>& Classes() { return Ctx().classes.byName; }

}  // namespace

std::shared_ptr<WindowClass> FindClass(const std::string& name) {
  auto it = Classes().find(Folded(name.c_str()));
  return it == Classes().end() ? nullptr : it->second;
}

void EraseClass(const std::string& name) { Classes().erase(Folded(name.c_str())); }
void AddClass(std::shared_ptr<WindowClass> cls) { Classes()[Folded(cls->name.c_str())] = std::move(cls); }
ATOM NextClassAtom() {
  ATOM& next = Ctx().classes.nextAtom;
  return next == 0xFFFF ? next : next++;
}

}  // namespace wm

using namespace wm;

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || !*wc->lpszClassName) return 0;
  if (wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 4096 || wc->cbWndExtra > 4096) return 0;
  // Names differing only in case collide: "Edit" is refused while "EDIT" exists.
  if (FindClass(wc->lpszClassName)) return 0;
  auto cls = std::make_shared<WindowClass>();
  cls->wc = *wc;
  cls->name = wc->lpszClassName;
  cls->wc.lpszClassName = nullptr;  // the strings are kept by the record itself
  if (wc->lpszMenuName) cls->menuName = wc->lpszMenuName;
  cls->wc.lpszMenuName = nullptr;
  // Class extra bytes start as zero.
  cls->extra.assign(static_cast<std::size_t>(wc->cbClsExtra), 0);
  AddClass(cls);
  return NextClassAtom();
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
  auto cls = className ? FindClass(className) : nullptr;
  // Windows still using the class keep it registered.
  if (!cls || cls->windowCount > 0) return FALSE;
  // The local cls keeps the record, and with it the name passed here, alive while the map entry
  // goes.
  EraseClass(cls->name);
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
  auto cls = className ? FindClass(className) : nullptr;
  if (!cls || !wc) return FALSE;
  *wc = cls->wc;
  // The stored structure has null names, so they are filled in from the record. The pointers
  // belong to it and must not be used after the class is gone.
  wc->lpszClassName = cls->name.c_str();
  wc->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
  return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int maxCount) {
  Window* w = Find(hwnd);
  if (!w || !buffer || maxCount <= 0) return 0;
  // One place is kept for the terminator: with maxCount 5, "BUTTON" is copied as "BUTT" and 4 is
  // returned.
  const int n = std::min<int>(maxCount - 1, static_cast<int>(w->cls->name.size()));
  std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
  buffer[n] = '\0';
  return n;
}

LONG GetClassLong(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  switch (index) {
    case GCL_WNDPROC: return WndProcToLong(c.wc.lpfnWndProc);
    case GCL_MENUNAME: return PtrToLParam(c.menuName.empty() ? nullptr : c.menuName.c_str());
    case GCW_HBRBACKGROUND: return c.wc.hbrBackground;
    case GCW_HCURSOR: return c.wc.hCursor;
    case GCW_HICON: return c.wc.hIcon;
    case GCW_HMODULE: return c.wc.hInstance;
    case GCW_CBWNDEXTRA: return c.wc.cbWndExtra;
    case GCW_CBCLSEXTRA: return c.wc.cbClsExtra;
    case GCW_STYLE: return c.wc.style;
    // An index that names no field is taken as a position in the class's extra bytes.
    default: return ReadExtra<LONG>(c.extra, index);
  }
}

LONG SetClassLong(HWND hwnd, int index, LONG value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  WindowClass& c = *w->cls;
  // Read before the switch overwrites it, because the previous value is the result.
  const LONG old = GetClassLong(hwnd, index);
  switch (index) {
    case GCL_WNDPROC: c.wc.lpfnWndProc = WndProcFromLong(value); break;
    case GCW_HBRBACKGROUND: c.wc.hbrBackground = static_cast<HBRUSH>(value); break;
    case GCW_HCURSOR: c.wc.hCursor = static_cast<HCURSOR>(value); break;
    case GCW_HICON: c.wc.hIcon = static_cast<HICON>(value); break;
    case GCW_STYLE: c.wc.style = static_cast<UINT>(value); break;
    // The menu name, module and the two size fields have no case above, so their indexes also end
    // up in WriteExtra.
    default:
      if (!WriteExtra(c.extra, index, value)) return 0;
  }
  return old;
}

WORD GetClassWord(HWND hwnd, int index) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  // Negative indexes name class fields and share the LONG version, cut to the low 16 bits; the
  // others address the extra bytes as a WORD.
  if (index < 0) return static_cast<WORD>(GetClassLong(hwnd, index));
  return ReadExtra<WORD>(w->cls->extra, index);
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  if (index < 0) return static_cast<WORD>(SetClassLong(hwnd, index, value));
  const WORD old = ReadExtra<WORD>(w->cls->extra, index);
  // 0 means a failed write, but can equally be the previous value.
  return WriteExtra(w->cls->extra, index, value) ? old : 0;
}
