// Text drawn through GDI into real windows: colour, place, alignment and the
// fixed 6 x 10 font cell.
#include <climits>

#include "platform/gdi/gdi.h"
#include "platform/user/tests/test_windows.h"

namespace {

constexpr COLORREF kDarkBlue = RGB(0, 0, 136);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The box starts inverted, so the first ink pixel sets all four edges; right and bottom are
// exclusive. Without ink the extreme values remain, so check `pixels` before relying on the edges.
struct InkBox {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  int pixels = 0;
  int strangers = 0;  // pixels neither background nor ink colour
};

// Reads the client area pixel by pixel. A single ink pixel at (30, 20) gives left 30, top 20,
// right 31 and bottom 21. A stranger is counted but does not widen the box.
InkBox FindInk(HWND hwnd, int width, int height, COLORREF ink, COLORREF background) {
  InkBox box;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const COLORREF c = ClientPixel(hwnd, x, y);
      if (c == background) continue;
      if (c != ink) {
        ++box.strangers;
        continue;
      }
      ++box.pixels;
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x + 1);
      box.bottom = std::max(box.bottom, y + 1);
    }
  return box;
}

class Text : public WindowTest {
 protected:
  // The parent is shown before a test adds children, because a child of a hidden parent is not
  // visible and gets no painting.
  void SetUp() override {
    WindowTest::SetUp();
    top = TopLevel("Main", 0, 0, 640, 480, WS_OVERLAPPEDWINDOW, COLOR_MENU + 1);
    ShowWindow(top, SW_SHOWNORMAL);
  }
  HWND top = 0;
};

TEST_F(Text, CentredTextIsDrawnInItsColourAroundTheGivenX) {
  const HWND clock = Child(top, 1, 450, 410, 100, 20, WS_CHILD | WS_VISIBLE | WS_BORDER, COLOR_MENU + 1);
  // Returning 0 for WM_PAINT keeps DefWindowProc from handling it as well; other messages,
  // background erasing included, still take the default path.
  Recorder::Get().handlers[clock] = [](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetTextColor(dc, kDarkBlue);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 50, 0, "09:05:03", 8);
    EndPaint(hwnd, &ps);
    return 0;
  };
  InvalidateRect(clock, nullptr, TRUE);
  UpdateWindow(clock);
  // WS_BORDER takes one pixel on every side, so the 100 x 20 child has a 98 x 18 client area.
  const InkBox box = FindInk(clock, 98, 18, kDarkBlue, kWhite);
  EXPECT_GT(box.pixels, 30);
  EXPECT_EQ(box.strangers, 0);  // crisp: no blended edge pixels
  // The tolerance allows for blank columns at the outer glyphs: ink from 27 to 75 has its middle
  // at 51 and passes.
  EXPECT_NEAR((box.left + box.right) / 2.0, 50.0, 1.5);
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.bottom, 18);
}

TEST_F(Text, LeftAlignedTextStartsAtTheGivenPoint) {
  const HWND pane = Child(top, 2, 10, 10, 200, 60, WS_CHILD | WS_VISIBLE, COLOR_MENU + 1);
  Recorder::Get().handlers[pane] = [](HWND hwnd, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 30, 20, "H", 1);
    EndPaint(hwnd, &ps);
    return 0;
  };
  UpdateWindow(pane);
  const InkBox box = FindInk(pane, 200, 60, RGB(255, 0, 0), kWhite);
  ASSERT_GT(box.pixels, 0);
  EXPECT_GE(box.left, 30);
  // The glyph may leave blank columns at the left of its cell, so the ink need not begin exactly
  // at 30.
  EXPECT_LE(box.left, 32);
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 20 + 16);
}

TEST_F(Text, TheFixedFontAskedForTenBySixHasASixByTenCell) {
  const HWND pane = Child(top, 3, 10, 10, 200, 60, WS_CHILD | WS_VISIBLE, COLOR_MENU + 1);
  LOGFONT lf;
  // A positive height asks for the whole cell; a negative one would ask for the character height
  // without internal leading.
  lf.lfHeight = 10;
  lf.lfWidth = 6;
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  const HFONT font = CreateFontIndirect(&lf);
  ASSERT_NE(font, 0);
  HDC dc = GetDC(pane);
  const HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, 10);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  const DWORD extent = GetTextExtent(dc, "Mon 14", 6);
  // Six characters of 6 pixels each make 36.
  EXPECT_EQ(LOWORD(extent), 36);
  EXPECT_EQ(HIWORD(extent), 10);
  // Every ink pixel of "MW" drawn at (12, 20) lies in its two cells.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, 12, 20, "MW", 2);
  // The font must be out of the context before DeleteObject, so the old one goes back first.
  SelectObject(dc, old);
  ReleaseDC(pane, dc);
  DeleteObject(font);
  const InkBox box = FindInk(pane, 200, 60, RGB(0, 0, 0), kWhite);
  ASSERT_GT(box.pixels, 0);
  EXPECT_GE(box.left, 12);
  // Two 6-pixel cells starting at 12 end at 24, and a 10-pixel cell starting at 20 ends at 30.
  EXPECT_LE(box.right, 24);
  EXPECT_GE(box.top, 20);
  EXPECT_LE(box.bottom, 30);
}

}  // namespace
