// Update areas, erasing with the class brush, and clipping.
#include "platform/gdi/gdi.h"
#include "platform/user/tests/test_windows.h"

namespace {

// Checks what gets painted, when, and where drawing is cut off. Tests invalidate areas, let
// UpdateWindow or the message loop deliver the paint, then read pixels back or look at the
// messages recorded. The last painting tests follow the result one step further, to the native
// window, where the count of presents and the list of changed rectangles show what was passed on.
class Painting : public WindowTest {};

struct BrushCase {
  const char* name;
  HBRUSH brush;  // 0: a real red brush made in the test
  COLORREF expected;
};

TEST_F(Painting, EraseFillsWithTheClassBrush) {
  // A class brush may be a system colour index plus one instead of a handle; the added one keeps
  // colour index 0 distinct from no brush at all.
  const BrushCase cases[] = {
      {"menu colour plus one", COLOR_MENU + 1, RGB(255, 255, 255)},
      {"button face plus one", COLOR_BTNFACE + 1, RGB(192, 192, 192)},
      {"active caption plus one", COLOR_ACTIVECAPTION + 1, RGB(0, 0, 128)},
      {"brush handle", 0, RGB(255, 0, 0)},
  };
  for (const BrushCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HBRUSH brush = c.brush ? c.brush : CreateSolidBrush(RGB(255, 0, 0));
    const HWND w = TopLevel("W", 10, 10, 200, 100, WS_OVERLAPPEDWINDOW, brush);
    ShowWindow(w, SW_SHOWNORMAL);
    // Paints right away, so the pixels can be read without running a message loop.
    UpdateWindow(w);
    EXPECT_EQ(ClientPixel(w, 0, 0), c.expected);
    EXPECT_EQ(ClientPixel(w, 100, 50), c.expected);
    DestroyWindow(w);
  }
}

TEST_F(Painting, BeginPaintGivesTheUpdateRectangleAndValidates) {
  const HWND w = TopLevel();
  ShowWindow(w, SW_SHOWNORMAL);
  UpdateWindow(w);
  RECT seen{};
  BOOL erase = FALSE;
  // Copies what BeginPaint reports, since the PAINTSTRUCT is gone once the handler returns.
  Recorder::Get().handlers[w] = [&](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    seen = ps.rcPaint;
    erase = ps.fErase;
    EndPaint(hwnd, &ps);
    return 0;
  };
  // The paint rectangle is the box around both areas: left 10 and bottom 20 come from a, top 5 and
  // right 40 from b.
  RECT a{10, 10, 20, 20}, b{30, 5, 40, 15};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(w, &update, FALSE));
  UpdateWindow(w);
  EXPECT_EQ(seen.left, 10);
  EXPECT_EQ(seen.top, 5);
  EXPECT_EQ(seen.right, 40);
  EXPECT_EQ(seen.bottom, 20);
  EXPECT_FALSE(erase);  // no erase was asked for
  EXPECT_FALSE(GetUpdateRect(w, &update, FALSE));
}

TEST_F(Painting, WindowsThatIgnorePaintDoNotLoopForever) {
  const HWND w = TopLevel();
  Recorder::Get().handlers[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return 0;  // never validates
    return std::nullopt;
  };
  ShowWindow(w, SW_SHOWNORMAL);
  PumpMessages();
  // The handler never calls BeginPaint, so the area stays invalid; the pump must still return,
  // after a single WM_PAINT.
  EXPECT_EQ(Recorder::Get().Of(WM_PAINT).size(), 1u);
}

// Fills the whole client area, leaving it to the clipping of the BeginPaint DC to protect children
// and siblings. The brush is only passed to FillRect and not selected into the DC, so it can be
// deleted before EndPaint.
LRESULT PaintAll(HWND hwnd, COLORREF color) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT all;
  GetClientRect(hwnd, &all);
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &all, b);
  DeleteObject(b);
  EndPaint(hwnd, &ps);
  return 0;
}

TEST_F(Painting, AParentsPaintingStopsAtItsChildrenAndAtSiblingsAbove) {
  const HWND top = TopLevel("T", 0, 0, 300, 200);
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND child = Child(top, 1, 20, 20, 60, 40, WS_CHILD | WS_VISIBLE, COLOR_BTNFACE + 1);
  // Two overlapping siblings: `upper` was brought to the top.
  const HWND lower = Child(top, 2, 100, 20, 60, 40, WS_CHILD | WS_VISIBLE, COLOR_BTNSHADOW + 1);
  const HWND upper = Child(top, 3, 130, 30, 60, 40, WS_CHILD | WS_VISIBLE, COLOR_ACTIVECAPTION + 1);
  // The siblings overlap at x 130 to 160 and y 30 to 60 of the parent; the raised one must keep
  // those pixels.
  BringWindowToTop(upper);
  PumpMessages();
  // The handlers go in after the first pump, so the class brushes have already coloured the
  // windows and any green or magenta comes from the paints below.
  Recorder::Get().handlers[top] = [](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintAll(hwnd, RGB(0, 255, 0));
    return std::nullopt;
  };
  Recorder::Get().handlers[lower] = [](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return PaintAll(hwnd, RGB(255, 0, 255));
    return std::nullopt;
  };
  InvalidateRect(top, nullptr, TRUE);
  UpdateWindow(top);
  EXPECT_EQ(ClientPixel(top, 5, 5), RGB(0, 255, 0));
  EXPECT_EQ(ClientPixel(child, 10, 10), RGB(192, 192, 192));
  InvalidateRect(lower, nullptr, TRUE);
  UpdateWindow(lower);
  EXPECT_EQ(ClientPixel(lower, 5, 5), RGB(255, 0, 255));
  // This pixel is (135, 35) in the parent and (35, 15) in `lower`, inside the overlap, so an
  // unclipped fill would have turned it magenta.
  EXPECT_EQ(ClientPixel(upper, 5, 5), RGB(0, 0, 128));  // above `lower`: untouched
}

TEST_F(Painting, GetDCDrawsAtOnceClippedToTheClientArea) {
  const HWND top = TopLevel("T", 0, 0, 300, 200);
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND child = Child(top, 1, 20, 20, 60, 40, WS_CHILD | WS_VISIBLE | WS_BORDER, COLOR_WINDOW + 1);
  PumpMessages();
  HDC dc = GetDC(child);
  // The rectangle reaches past the child on all four sides, so only clipping can keep the border
  // and the parent intact.
  RECT huge{-100, -100, 500, 500};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &huge, red);
  DeleteObject(red);
  ReleaseDC(child, dc);
  EXPECT_EQ(ClientPixel(child, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(ClientPixel(child, -1, 5), RGB(0, 0, 0));        // the border stays
  EXPECT_EQ(ClientPixel(top, 10, 10), RGB(255, 255, 255));  // the parent stays
}

TEST_F(Painting, MovingAChildRepaintsWhatItUncovers) {
  const HWND top = TopLevel("T", 0, 0, 300, 200);
  ShowWindow(top, SW_SHOWNORMAL);
  const HWND child = Child(top, 1, 20, 20, 60, 40, WS_CHILD | WS_VISIBLE, COLOR_ACTIVECAPTION + 1);
  PumpMessages();
  EXPECT_EQ(ClientPixel(top, 30, 30), RGB(0, 0, 128));
  MoveWindow(child, 150, 100, 60, 40, TRUE);
  PumpMessages();
  // The point (30, 30) lay inside the child's old place, 20 to 80 by 20 to 60, and now shows the
  // parent's brush; (160, 110) lies in the new one.
  EXPECT_EQ(ClientPixel(top, 30, 30), RGB(255, 255, 255));
  EXPECT_EQ(ClientPixel(top, 160, 110), RGB(0, 0, 128));
}

// A native window that lost what it showed gets the surface presented
// again as it stands: no window is asked to paint.
TEST_F(Painting, AnExposedNativeWindowIsPresentedAgainWithoutRepainting) {
  const HWND top = TopLevel("T", 0, 0, 300, 200);
  ShowWindow(top, SW_SHOWNORMAL);
  Child(top, 1, 20, 20, 60, 40);
  PumpMessages();
  ASSERT_NE(display->Find(top), nullptr);
  // Earlier paints have presented already, so the check is for one more than this count.
  const int presents = display->Find(top)->presentCount;
  Recorder::Get().log.clear();

  DisplayEvent exposed;
  exposed.kind = DisplayEvent::Kind::Exposed;
  exposed.window = top;
  display->Inject(exposed);
  PumpMessages();
  EXPECT_EQ(display->Find(top)->presentCount, presents + 1);
  for (UINT repaint : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_ERASEBKGND), static_cast<UINT>(WM_NCPAINT)})
    EXPECT_TRUE(Recorder::Get().Of(repaint).empty()) << "message " << repaint;
  EXPECT_EQ(ClientPixel(top, 30, 30), RGB(255, 255, 255));
}

// Erasing and painting an area mark it twice; it is shown once. A larger
// area marked later replaces the smaller ones it covers.
TEST_F(Painting, AnAreaPaintedIsPresentedOnceAsOneRectangle) {
  const HWND top = TopLevel("T", 0, 0, 300, 200);
  ShowWindow(top, SW_SHOWNORMAL);
  PumpMessages();
  const RECT counter{10, 10, 70, 26};
  InvalidateRect(top, &counter, TRUE);
  PumpMessages();
  ASSERT_NE(display->Find(top), nullptr);
  std::vector<RECT> shown = display->Find(top)->lastChanged;
  ASSERT_EQ(shown.size(), 1u);
  // The size matches the invalidated area: 70 - 10 = 60 wide and 26 - 10 = 16 high.
  EXPECT_EQ(shown[0].right - shown[0].left, 60);
  EXPECT_EQ(shown[0].bottom - shown[0].top, 16);

  // Drawing through GetDC marks the window's area: a small child, one
  // apart, then a large one over the small one.
  const HWND small = Child(top, 1, 20, 20, 10, 10);
  const HWND apart = Child(top, 2, 200, 100, 20, 20);
  const HWND large = Child(top, 3, 0, 0, 100, 100);
  PumpMessages();
  for (HWND child : {small, apart, large}) {
    // Nothing is drawn; taking and releasing the DC is enough to mark the child's area.
    const HDC dc = GetDC(child);
    ReleaseDC(child, dc);
  }
  PumpMessages();
  shown = display->Find(top)->lastChanged;
  ASSERT_EQ(shown.size(), 2u) << "the small one is inside the large one";
  // The large area, marked last, drops the small one and goes to the end, so the 20-pixel one
  // comes first.
  EXPECT_EQ(shown[0].right - shown[0].left, 20);
  EXPECT_EQ(shown[1].right - shown[1].left, 100);
}

TEST_F(Painting, SystemColoursFollowTheDefaultScheme) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
}

}  // namespace
