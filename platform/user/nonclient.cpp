// The non-client area of child windows: border, sizing frame and caption
// drawn by the platform, hit-testing, and moving and sizing by the mouse.
// Top-level windows get their frame from the native window manager; their
// only platform-drawn non-client part is the menu bar strip.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/wm_context.h"
#include "platform/user/wm_internal.h"

using namespace wm;

namespace {

// The drag state lives in the shared context, so StartFrameTracking and TrackFrameMouse keep one
// drag between them across messages; starting another overwrites it.
FrameTracking& Tracking() { return Ctx().frameTracking; }

// How far into a sizing frame's corner the diagonal sizing reaches.
constexpr int kCorner = 18;
// Smallest client extent that sizing leaves. With 4-pixel insets at both sides the window stops
// shrinking at 4 + 4 + 8 = 16 pixels.
constexpr int kMinClient = 8;

bool CaptionActive(Window& w) {
  Window* top = TopLevelOf(&w);
  return top && GetActiveWindow() == top->handle;
}

void FillBox(HDC dc, int left, int top, int right, int bottom, COLORREF color) {
  const RECT r{left, top, right, bottom};
  const HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Draws four one-pixel strips just inside `r`. Right and bottom are exclusive, so a rectangle
// ending at 100 gets its line at 99.
void Outline(HDC dc, const RECT& r, COLORREF color) {
  FillBox(dc, r.left, r.top, r.right, r.top + 1, color);
  FillBox(dc, r.left, r.bottom - 1, r.right, r.bottom, color);
  FillBox(dc, r.left, r.top, r.left + 1, r.bottom, color);
  FillBox(dc, r.right - 1, r.top, r.right, r.bottom, color);
}

// Works from the rectangle at the start of the drag and the whole mouse offset since then, so
// clamping in one step leaves no error in the next. `limit` is in the same parent client
// coordinates as `r`.
RECT Moved(const RECT& r, LRESULT hit, int dx, int dy, const Insets& in, const RECT& limit) {
  RECT n = r;
  const int minW = in.left + in.right + kMinClient;
  const int minH = in.top + in.bottom + kMinClient;
  if (hit == HTCAPTION) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The max keeps the upper bound from dropping below the lower one, which std::clamp requires.
    // A window 150 wide in a parent 100 wide gets the bounds 0 and 0 and stays at the left.
    n.left = std::clamp(r.left + dx, limit.left, std::max(limit.left, limit.right - w));
    n.top = std::clamp(r.top + dy, limit.top, std::max(limit.top, limit.bottom - h));
    n.right = n.left + w;
    n.bottom = n.top + h;
    return n;
  }
  // A corner code sets one horizontal and one vertical flag, so two of the clamps below run; edges
  // without a flag stay put.
  const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
  const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
  const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
  const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
  if (left) n.left = std::clamp(r.left + dx, limit.left, r.right - minW);
  // The minimum width wins over the parent's edge: with left 90, minW 16 and a limit of 100, both
  // bounds become 106.
  if (right) n.right = std::clamp(r.right + dx, r.left + minW, std::max(r.left + minW, limit.right));
  if (top) n.top = std::clamp(r.top + dy, limit.top, r.bottom - minH);
  if (bottom) n.bottom = std::clamp(r.bottom + dy, r.top + minH, std::max(r.top + minH, limit.bottom));
  return n;
}

}  // namespace

namespace wm {

void PaintFrame(Window& w) {
  if (!w.parent) {
    PaintMenuBar(w);
    return;
  }
  const Insets in = NonClientInsets(w);
  // Leaving before GetWindowDC matters, because opening a context already marks the window's area
  // for presenting.
  if (in.left == 0 && in.top == 0) return;
  const HDC dc = GetWindowDC(w.handle);
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const RECT outer{0, 0, width, height};
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  const bool active = CaptionActive(w);
  // The left inset serves as the frame's thickness on all four sides, since the top inset also
  // holds the caption.
  const int edge = in.left;
  if (edge >= 4) {
    // Sizing or dialog frame: black outline, border colour, black inner line.
    const COLORREF fill = GetSysColor((w.style & WS_THICKFRAME)
                                          ? (active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER)
                                          : (active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The strips overlap in the corners, harmlessly in one colour. The outlines come afterwards
    // because the fill would cover them.
    FillBox(dc, 0, 0, width, edge, fill);
    FillBox(dc, 0, height - edge, width, height, fill);
    FillBox(dc, 0, 0, edge, height, fill);
    FillBox(dc, width - edge, 0, width, height, fill);
    Outline(dc, outer, frame);
    // This line takes the innermost pixel of the frame: with edge 4 and width 100 it runs down
    // columns 3 and 96.
    Outline(dc, RECT{edge - 1, edge - 1, width - edge + 1, height - edge + 1}, frame);
  } else if (edge > 0) {
    Outline(dc, outer, frame);
  }
  if (in.caption > 0) {
    const int inner = std::max(edge, 1);
    // One row of the caption height is kept for the line under the bar: with edge 4 and caption
    // 20, the bar fills rows 4 to 22 and the line is row 23.
    const RECT bar{inner, inner, width - inner, inner + in.caption - 1};
    FillBox(dc, bar.left, bar.top, bar.right, bar.bottom,
            GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    FillBox(dc, bar.left, bar.bottom, bar.right, bar.bottom + 1, frame);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT text = bar;
    DrawText(dc, w.text.c_str(), static_cast<int>(w.text.size()), &text,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  ReleaseDC(w.handle, dc);
}

// Tests run from the inside out: client area first, then sizing edges, then caption, with the
// plain border as what remains.
LRESULT HitTest(Window& w, POINT screen) {
  const POINT o = WindowOriginOnScreen(w);
  const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  const POINT p{screen.x - o.x, screen.y - o.y};
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return HTNOWHERE;
  const Insets in = NonClientInsets(w);
  const RECT client{in.left, in.top, width - in.right, height - in.bottom};
  if (Contains(client, p)) return HTCLIENT;
  if (!w.parent) return p.y >= in.top - in.menu ? HTMENU : HTCAPTION;
  if (w.style & WS_THICKFRAME) {
    // The top edge is measured with in.left, because in.top includes the caption, which would
    // otherwise size the window instead of moving it.
    const bool l = p.x < in.left, r = p.x >= width - in.right, t = p.y < in.left, b = p.y >= height - in.bottom;
    const bool nearL = p.x < kCorner, nearR = p.x >= width - kCorner;
    const bool nearT = p.y < kCorner, nearB = p.y >= height - kCorner;
    // Corners go before edges, as a corner point also lies on an edge. With 4-pixel edges, (2, 10)
    // is top left, (2, 30) is left, and (10, 10) touches no edge and falls through to the caption
    // test.
    if ((t && nearL) || (l && nearT)) return HTTOPLEFT;
    if ((t && nearR) || (r && nearT)) return HTTOPRIGHT;
    if ((b && nearL) || (l && nearB)) return HTBOTTOMLEFT;
    if ((b && nearR) || (r && nearB)) return HTBOTTOMRIGHT;
    if (l) return HTLEFT;
    if (r) return HTRIGHT;
    if (t) return HTTOP;
    if (b) return HTBOTTOM;
  }
  if (in.caption > 0 && p.y < in.top) return HTCAPTION;
  return HTBORDER;
}

bool StartFrameTracking(Window& w, LRESULT hit, POINT screen) {
  if (!w.parent) return false;
  // The sizing codes are consecutive, from HTLEFT to HTBOTTOMRIGHT, so a range test covers them.
  const bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
  if (hit != HTCAPTION && !(sizing && (w.style & WS_THICKFRAME))) return false;
  Tracking() = FrameTracking{true, w.handle, hit, screen, w.rect};
  return true;
}

bool IsTrackingFrame() { return Tracking().active; }

// True means that the message belongs to a drag, even if it changed nothing.
bool TrackFrameMouse(UINT message, POINT screen) {
  FrameTracking& tracking = Tracking();
  if (!tracking.active) return false;
  Window* w = Find(tracking.hwnd);
  // The window can be destroyed in mid-drag; the stored handle then finds nothing and the drag
  // ends.
  if (!w) {
    tracking.active = false;
    return true;
  }
  if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP) {
    RECT limit{0, 0, 0x7FFF, 0x7FFF};
    if (Window* parent = Find(w->parent)) {
      const RECT c = ClientRectInParent(*parent);
      // Child rectangles are relative to the parent's client area, so the limit starts at 0,0 and
      // needs just the client size.
      limit = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    }
    const RECT n = Moved(tracking.startRect, tracking.hit, screen.x - tracking.start.x, screen.y - tracking.start.y,
                         NonClientInsets(*w), limit);
    if (w->state == ShowState::Normal) SetWindowRectInternal(*w, n);
  }
  // Releasing the left button applies the last position above first. The right button ends the
  // drag where the last move left the window; the start rectangle is not restored.
  if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) tracking.active = false;
  return true;
}

}  // namespace wm
