// Captions, frames and borders of child windows; moving and sizing them.
#include "platform/user/tests/test_windows.h"

namespace {

// Exercises the parts of a child window outside its client area by hit testing, by reading pixels
// and by simulated mouse drags. The fixture builds a shown top-level window with one captioned,
// resizable pane. Tests name points relative to the pane's outer corner, InParent turns them into
// parent client coordinates for Drag, and PaneInParent reads the result back in the same system.
constexpr DWORD kPane = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;

class NonClient : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    top = TopLevel("Main", 0, 0, 640, 480);
    ShowWindow(top, SW_SHOWNORMAL);
    pane = Child(top, 10, 15, 10, 200, 150, kPane, COLOR_MENU + 1, "Selected Month");
    PumpMessages();
  }
  // A point of the pane in its parent's client coordinates.
  POINT InParent(int x, int y) {
    RECT r;
    // The rectangle is in screen coordinates, so the offset is added there before converting. With
    // the pane at (15, 10), the point (100, 10) becomes (115, 20).
    GetWindowRect(pane, &r);
    POINT p{r.left + x, r.top + y};
    ScreenToClient(top, &p);
    return p;
  }
  void Drag(POINT from, POINT to) {
    MouseMoveClient(top, from.x, from.y);
    MouseDownClient(top, from.x, from.y);
    // The press is handled before the moves are queued; the halfway move then gives the drag an
    // intermediate position.
    PumpMessages();
    MouseMoveClient(top, (from.x + to.x) / 2, (from.y + to.y) / 2);
    MouseMoveClient(top, to.x, to.y);
    MouseUpClient(top, to.x, to.y);
    PumpMessages();
  }
  RECT PaneInParent() {
    RECT r;
    GetWindowRect(pane, &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(top, &a);
    ScreenToClient(top, &b);
    return RECT{a.x, a.y, b.x, b.y};
  }
  HWND top = 0;
  HWND pane = 0;
};

TEST_F(NonClient, HitTestingFindsCaptionFrameCornersAndClient) {
  // Offsets are from the outer corner of the 200 x 150 pane. Its frame is 4 pixels thick, so 1 and
  // 198 fall on it, y 10 falls in the caption below it, and x 250 lies outside the pane.
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {100, 10, HTCAPTION}, {1, 75, HTLEFT},          {198, 75, HTRIGHT},       {100, 1, HTTOP},
      {100, 148, HTBOTTOM}, {1, 1, HTTOPLEFT},        {198, 148, HTBOTTOMRIGHT}, {100, 80, HTCLIENT},
      {250, 80, HTNOWHERE},
  };
  RECT r;
  GetWindowRect(pane, &r);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(SendMessage(pane, WM_NCHITTEST, 0, MAKELPARAM(r.left + c.x, r.top + c.y)), c.hit);
  }
}

TEST_F(NonClient, TheCaptionShowsTheTitleOnTheActiveCaptionColour) {
  // Caption bar: navy with white title text somewhere in its middle.
  const COLORREF bar = ClientPixel(pane, 2, -10);
  // The client area starts 22 pixels below the outer top, so client y -10 is 12 pixels down,
  // inside the caption.
  EXPECT_EQ(bar, RGB(0, 0, 128));
  int white = 0;
  for (int x = 40; x < 150; ++x)
    for (int y = -17; y < -2; ++y)
      if (ClientPixel(pane, x, y) == RGB(255, 255, 255)) ++white;
  // A loose count proves that title text is there without tying the test to exact glyph shapes.
  EXPECT_GT(white, 20);
  EXPECT_EQ(ClientPixel(pane, -4, 40), RGB(0, 0, 0));      // outer frame line
  EXPECT_EQ(ClientPixel(pane, -2, 40), RGB(192, 192, 192));  // frame fill
  EXPECT_EQ(ClientPixel(pane, 10, 10), RGB(255, 255, 255));  // client: class brush
}

TEST_F(NonClient, DraggingTheCaptionMovesThePaneInsideItsParent) {
  Recorder::Get().log.clear();
  Drag(InParent(100, 10), InParent(130, 30));
  const RECT r = PaneInParent();
  // The drag of (30, 20) takes the pane from (15, 10) to (45, 30).
  EXPECT_EQ(r.left, 45);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 150);
  EXPECT_FALSE(Recorder::Get().Of(WM_MOVE).empty());
  EXPECT_EQ(ClientPixel(top, 20, 15), RGB(255, 255, 255));  // the old place is repainted
  EXPECT_EQ(ClientPixel(pane, 2, -10), RGB(0, 0, 128));     // the caption at the new one
  // Dragging far away stops at the parent's edge.
  Drag(InParent(100, 10), InParent(100 + 2000, 10 + 2000));
  const RECT clamped = PaneInParent();
  // The limit is the parent's client area: 640 less two 4-pixel frames is 632 wide.
  EXPECT_EQ(clamped.right, 632);
  EXPECT_EQ(clamped.bottom, 480 - 26);
}

TEST_F(NonClient, DraggingTheCornerResizesThePane) {
  Recorder::Get().log.clear();
  Drag(InParent(198, 148), InParent(238, 173));
  const RECT r = PaneInParent();
  EXPECT_EQ(r.left, 15);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right - r.left, 240);
  EXPECT_EQ(r.bottom - r.top, 175);
  const auto sizes = Recorder::Get().Of(WM_SIZE);
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(sizes.back().hwnd, pane);
  // The client size is the outer size less the frame and caption: 240 - 8 = 232 and 175 - 26 =
  // 149.
  EXPECT_EQ(sizes.back().lParam, MAKELPARAM(232, 175 - 26));
  // The pane cannot shrink below its frame.
  Drag(InParent(238, 173), InParent(-500, -500));
  const RECT small = PaneInParent();
  EXPECT_GE(small.right - small.left, 16);
  EXPECT_GE(small.bottom - small.top, 34);
}

TEST_F(NonClient, AThinBorderIsOnePixelOfWindowFrameColour) {
  const HWND clock = Child(top, 11, 450, 410, 100, 20, WS_CHILD | WS_VISIBLE | WS_BORDER, COLOR_MENU + 1);
  PumpMessages();
  EXPECT_EQ(ClientPixel(clock, -1, 5), RGB(0, 0, 0));
  // Two border pixels leave 98 client columns, 0 to 97, so column 98 is the right border.
  EXPECT_EQ(ClientPixel(clock, 98, 5), RGB(0, 0, 0));
  EXPECT_EQ(ClientPixel(clock, 0, 0), RGB(255, 255, 255));
  // An lParam of 0 is the screen point (0, 0), far from this window.
  EXPECT_EQ(SendMessage(clock, WM_NCHITTEST, 0, 0), HTNOWHERE);
}

}  // namespace
