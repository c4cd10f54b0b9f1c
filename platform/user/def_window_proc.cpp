// The standard meaning of each message, for windows that pass it on.
#include <cstring>

#include "platform/display/display.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/code_page.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// The words are read as signed, because screen coordinates can be negative left of or above the
// origin: 0x0014FFF6 gives x = -10, y = 20.
POINT PointFrom(LPARAM lParam) {
  return POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))),
               static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
}

HWND TopOf(HWND hwnd) {
  Window* w = Find(hwnd);
  Window* top = w ? TopLevelOf(w) : nullptr;
  return top ? top->handle : 0;
}

// WS_CAPTION consists of two style bits, so both are compared; a window with only a border does
// not match. The walk goes on through windows without a caption, since their children may have
// one.
void MarkCaptionsDirty(Window& w) {
  if (w.parent && (w.style & WS_CAPTION) == WS_CAPTION) w.frameDirty = true;
  for (HWND child : w.children)
    if (Window* c = Find(child)) MarkCaptionsDirty(*c);
}

// A null pointer empties the text. A top-level window's title is handed to the display, while a
// child's caption is part of its own frame and is only marked for redrawing.
LRESULT SetText(Window& w, LPARAM lParam) {
  const char* text = LParamTo<const char>(lParam);
  w.text = text ? text : "";
  if (!w.parent) {
    if (w.native) Display().SetTitle(w.handle, w.text);
  } else if ((w.style & WS_CAPTION) == WS_CAPTION) {
    w.frameDirty = true;
  }
  return TRUE;
}

// As much of the text as the buffer holds, ending between two characters:
// a character of several bytes that does not fit is left out whole. The
// length (WM_GETTEXTLENGTH) stays the text's bytes, as the later platform's
// 8-bit calls count it.
LRESULT GetText(Window& w, WPARAM size, LPARAM lParam) {
  // The size counts the terminator, and a size of 0 must leave before size - 1u wraps round to a
  // huge number. Under UTF-8, a letter followed by a character of three bytes, read into 4 bytes,
  // has room for 3; the boundary moves back to 1, so only the letter is copied and 1 is returned.
  char* buffer = LParamTo<char>(lParam);
  if (!buffer || size == 0) return 0;
  const std::size_t n = CharBoundaryAtOrBefore(w.text, std::min<std::size_t>(size - 1u, w.text.size()));
  std::memcpy(buffer, w.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT EraseBackground(HWND hwnd, Window& w, HDC dc) {
  // Returning 0 when the class has no brush tells the sender that the background has not been
  // erased.
  const HBRUSH brush = ResolveClassBrush(w.cls->wc.hbrBackground);
  if (!brush) return 0;
  RECT client;
  GetClientRect(hwnd, &client);
  FillRect(dc, &client, brush);
  return 1;
}

LRESULT SysCommand(HWND hwnd, Window& w, WPARAM command, LPARAM lParam) {
  // The low four bits of a system command are used by the system itself, so they are masked off
  // before the comparison.
  switch (command & 0xFFF0) {
    case SC_CLOSE:
      // WM_CLOSE is sent instead of destroying the window here, so that the window's own procedure
      // can refuse or ask first.
      if (!(w.cls->wc.style & CS_NOCLOSE)) SendMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_KEYMENU:
      // The low word is the character typed with Alt, or 0 when Alt or F10 was released alone.
      if (Window* top = TopLevelOf(&w)) KeyboardMenu(*top, LOWORD(static_cast<DWORD>(lParam)));
      return 0;
    default: return 0;
  }
}

}  // namespace

// Cases that can run other window procedures return straight afterwards or look the window up
// again, because `w` may no longer be valid by then.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(hwnd);
  if (!w) return 0;
  switch (message) {
    // FALSE here would make the creation of the window fail.
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT: return SetText(*w, lParam);
    case WM_GETTEXT: return GetText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      // The empty paint validates the update region; without it WM_PAINT would keep coming.
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_NCPAINT: PaintFrame(*w); return 0;
    case WM_ERASEBKGND: return EraseBackground(hwnd, *w, static_cast<HDC>(wParam));
    case WM_NCACTIVATE:
      // Captioned windows inside a top-level window show its active state too, so their frames are
      // redrawn along with the change.
      if (!w->parent) MarkCaptionsDirty(*w);
      return TRUE;
    case WM_ACTIVATE:
      // Activation puts the focus on the activated window (not when it is
      // minimised: then nothing has the focus).
      if (wParam != WA_INACTIVE && HIWORD(static_cast<DWORD>(lParam)) == 0) SetFocus(hwnd);
      return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return SysCommand(hwnd, *w, wParam, lParam);
    case WM_SYSKEYDOWN:
      // Bit 29 of lParam is set while Alt is held. The close command is posted, so this key
      // message is finished before the window can go.
      if (wParam == VK_F4 && (static_cast<DWORD>(lParam) & (1u << 29)))
        PostMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU || wParam == VK_F10) SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    case WM_SYSCHAR:
      // Alt with a letter goes to the top-level window's menu; Alt+Space is left out.
      if (wParam != VK_SPACE && (static_cast<DWORD>(lParam) & (1u << 29)))
        SendMessage(TopOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    case WM_NCHITTEST: return HitTest(*w, PointFrom(lParam));
    case WM_NCLBUTTONDOWN: {
      const POINT screen = PointFrom(lParam);
      if (!w->parent) {
        if (wParam == HTMENU && w->menu) {
          // The menu works in the window's own coordinates: a press at screen (120, 90) on a
          // window whose surface starts at (20, 20) becomes (100, 70).
          const POINT origin = SurfaceOriginOnScreen(*w);
          TrackMenuBar(*w, POINT{screen.x - origin.x, screen.y - origin.y});
        }
        return 0;
      }
      // The hit codes from HTLEFT to HTBOTTOMRIGHT are consecutive and cover the sizing edges and
      // corners.
      if (wParam == HTCAPTION || (wParam >= HTLEFT && wParam <= HTBOTTOMRIGHT)) {
        BringWindowToTop(hwnd);
        // Raising the window can run code that destroys it, so it is found again by handle before
        // tracking starts.
        if (Window* again = Find(hwnd)) StartFrameTracking(*again, static_cast<LRESULT>(wParam), screen);
      }
      return 0;
    }
    case WM_MOUSEWHEEL:
      // Sent through the parent's own procedure, so the first ancestor that scrolls can take the
      // turn; at a top-level window it ends. lParam holds screen coordinates and needs no
      // conversion on the way.
      if (w->parent) return SendMessage(w->parent, message, wParam, lParam);
      return 0;
    case WM_CTLCOLOR: {
      const HDC dc = static_cast<HDC>(wParam);
      // The colours are set on the control's device context, and the returned brush is what the
      // control fills its background with.
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(COLOR_WINDOW));
      return GetSysColorBrush(COLOR_WINDOW);
    }
    // TRUE is consent: the session may end, or the minimised window may open.
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    default: return 0;
  }
}
