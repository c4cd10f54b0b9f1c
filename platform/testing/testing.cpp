/*
 * Turns input that tests give in client or screen coordinates into calls on the headless display,
 * and reads back pixels, screenshots and the window tree. The display is addressed by a top-level
 * window and a position in its surface, so each mouse helper first converts its point to that
 * form. A zero `top` means no target was found: mouse input is then dropped silently. Pixel and
 * PNG reads present the windows first, so they show finished painting. The helpers work on the
 * current window-manager context and display, which ResetToHeadless replaces together.
 */
#include "platform/testing/testing.h"

#include <cstdio>

#include "platform/gdi/png_writer.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

struct SurfacePoint {
  HWND top = 0;
  int x = 0;
  int y = 0;
};

// The first visible window whose surface holds the point wins, so overlaps are settled by the
// order of TopLevels(). Right and bottom edges are exclusive: a surface at x 100, 50 wide, takes
// 100 to 149.
SurfacePoint FromScreen(POINT screen) {
  for (HWND h : TopLevels()) {
    Window* top = Find(h);
    if (!top || !(top->style & WS_VISIBLE)) continue;
    const POINT o = SurfaceOriginOnScreen(*top);
    const SIZE s = SurfaceSize(*top);
    if (screen.x >= o.x && screen.y >= o.y && screen.x < o.x + s.cx && screen.y < o.y + s.cy)
      return SurfacePoint{h, screen.x - o.x, screen.y - o.y};
  }
  return SurfacePoint{};
}

// Adds the distance between the client and surface origins. With the client origin at (104, 123)
// and the surface at (100, 100), client (10, 5) becomes (14, 28). Neither bounds nor visibility
// are checked here.
SurfacePoint FromClient(HWND hwnd, int x, int y) {
  Window* w = Find(hwnd);
  if (!w) return SurfacePoint{};
  Window* top = TopLevelOf(w);
  const POINT c = ClientOriginOnScreen(*w);
  const POINT o = SurfaceOriginOnScreen(*top);
  return SurfacePoint{top->handle, c.x - o.x + x, c.y - o.y + y};
}

HeadlessDisplay* Screen() { return Headless(); }

}  // namespace

HeadlessDisplay& ResetToHeadless(SIZE screen) {
  ResetContext();
  auto display = std::make_unique<HeadlessDisplay>(screen);
  // Taken before the move empties `display`; the object itself keeps its address when ownership
  // passes on.
  HeadlessDisplay& ref = *display;
  UseDisplay(std::move(display));
  return ref;
}

int PumpMessages() {
  int count = 0;
  MSG msg;
  // Looking without removing lets WM_QUIT be recognised while it stays queued for the loop that
  // should end on it.
  while (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) break;
    PeekMessage(&msg, 0, 0, 0, PM_REMOVE);
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++count;
  }
  // Also reached after an early stop at WM_QUIT, so painting done so far is still presented.
  PresentAll();
  return count;
}

void FlushDisplay() { PresentAll(); }

COLORREF ClientPixel(HWND hwnd, int x, int y) {
  PresentAll();
  const SurfacePoint p = FromClient(hwnd, x, y);
  HeadlessDisplay* screen = Screen();
  // No real colour has this value, since a COLORREF from RGB keeps its top byte zero.
  if (!p.top || !screen) return 0xFFFFFFFF;
  return screen->Pixel(p.top, p.x, p.y);
}

void MouseMoveClient(HWND hwnd, int x, int y) {
  const SurfacePoint p = FromClient(hwnd, x, y);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseMove(p.top, p.x, p.y);
}

void MouseDownClient(HWND hwnd, int x, int y, int button) {
  const SurfacePoint p = FromClient(hwnd, x, y);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseDown(p.top, p.x, p.y, button);
}

void MouseUpClient(HWND hwnd, int x, int y, int button) {
  const SurfacePoint p = FromClient(hwnd, x, y);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseUp(p.top, p.x, p.y, button);
}

// Each step works out the point anew, so a window that has moved between steps is still hit at the
// same client position.
void ClickClient(HWND hwnd, int x, int y, int button) {
  MouseMoveClient(hwnd, x, y);
  MouseDownClient(hwnd, x, y, button);
  MouseUpClient(hwnd, x, y, button);
}

void WheelClient(HWND hwnd, int x, int y, int delta) {
  const SurfacePoint p = FromClient(hwnd, x, y);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->Wheel(p.top, p.x, p.y, delta);
}

void MouseMoveScreen(POINT screen) {
  const SurfacePoint p = FromScreen(screen);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseMove(p.top, p.x, p.y);
}

void MouseDownScreen(POINT screen, int button) {
  const SurfacePoint p = FromScreen(screen);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseDown(p.top, p.x, p.y, button);
}

void MouseUpScreen(POINT screen, int button) {
  const SurfacePoint p = FromScreen(screen);
  if (HeadlessDisplay* s = Screen(); s && p.top) s->MouseUp(p.top, p.x, p.y, button);
}

// Unlike the mouse helpers, this passes the active window on without checking it for 0.
void PressKey(UINT virtualKey) {
  if (HeadlessDisplay* s = Screen()) s->PressKey(GetActiveWindow(), virtualKey);
}

void TypeText(const std::string& text) {
  if (HeadlessDisplay* s = Screen()) s->TypeText(GetActiveWindow(), text);
}

bool SaveWindowPng(HWND topLevel, const std::string& path, std::string* error) {
  PresentAll();
  HeadlessDisplay* s = Screen();
  const HeadlessDisplay::NativeWindow* native = s ? s->Find(topLevel) : nullptr;
  if (!native) {
    if (error) *error = "no such top-level window on the headless display";
    return false;
  }
  return WritePng(native->framebuffer, path, error);
}

namespace {

// Adds a window before its children, so a parent's entry precedes those of its descendants and
// `depth` is enough to rebuild the nesting.
void Collect(HWND hwnd, int depth, std::vector<WindowInfo>& out) {
  Window* w = Find(hwnd);
  if (!w) return;
  WindowInfo info;
  info.hwnd = hwnd;
  info.parent = w->parent;
  info.depth = depth;
  info.className = w->cls->name;
  info.text = w->text;
  info.id = w->parent ? w->id : 0;
  GetWindowRect(hwnd, &info.rect);
  info.style = w->style;
  out.push_back(info);
  for (HWND child : w->children) Collect(child, depth + 1, out);
}

}  // namespace

std::vector<WindowInfo> WindowTree() {
  std::vector<WindowInfo> out;
  for (HWND h : TopLevels()) Collect(h, 0, out);
  return out;
}

std::string DescribeWindowTree() {
  std::string text;
  char line[512];
  for (const WindowInfo& i : WindowTree()) {
    // The `%*s` with an empty string prints only the indent, two spaces a level: depth 2 gives
    // four. Lines are cut to fit the buffer.
    std::snprintf(line, sizeof line, "%*s%04X %s id=%d \"%s\" (%d,%d)-(%d,%d) style=%08X\n", i.depth * 2, "",
                  i.hwnd, i.className.c_str(), i.id, i.text.c_str(), i.rect.left, i.rect.top, i.rect.right,
                  i.rect.bottom, i.style);
    text += line;
  }
  return text;
}
