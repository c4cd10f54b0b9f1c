/*
 * Draws shapes through GDI calls on small in-memory surfaces and checks the pixels by colour
 * count, bounding box or single points. Drawing calls take logical coordinates, while the checks
 * and the clip pieces use surface coordinates, so a nonzero origin must be added to get the
 * expected position. Pens and brushes selected into a context are replaced with stock objects
 * before they are deleted. The system colour source is shared between contexts, so its test sets
 * it back to null at the end.
 */
#include <gtest/gtest.h>

#include "platform/gdi/gdi_system_colors.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// Surface pixels are 0xRRGGBB, while a COLORREF keeps red in its low byte, so RGB(255, 0, 0) must
// arrive here as 0xFF0000.
constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

TEST(Fill, FillsExactlyTheRectangleTranslatedByTheOrigin) {
  Canvas c(40, 30, POINT{5, 7});
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r{2, 3, 12, 8};
  EXPECT_NE(FillRect(c.dc, &r, red), 0);
  // The origin (5, 7) is added to both corners: left 2 + 5 = 7, top 3 + 7 = 10, right 12 + 5 = 17,
  // bottom 8 + 7 = 15.
  const RECT expected{7, 10, 17, 15};
  const RECT got = c.BoundsOf(kRed);
  EXPECT_EQ(got.left, expected.left);
  EXPECT_EQ(got.top, expected.top);
  EXPECT_EQ(got.right, expected.right);
  EXPECT_EQ(got.bottom, expected.bottom);
  EXPECT_EQ(c.Count(kRed), 10 * 5);
  EXPECT_TRUE(DeleteObject(red));
}

TEST(Fill, StaysInsideClipRectanglesAndSurface) {
  // Two clip pieces; the fill covers both and reaches past the surface.
  Canvas c(20, 20, POINT{0, 0}, {RECT{0, 0, 5, 5}, RECT{10, 10, 30, 30}});
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r{-10, -10, 100, 100};
  FillRect(c.dc, &r, red);
  // The first piece gives 5 * 5 = 25 pixels. The second is cut at the surface edge to 10..20 on
  // both axes, which gives 100.
  EXPECT_EQ(c.Count(kRed), 25 + 100);
  EXPECT_EQ(c.Count(kRed, RECT{0, 0, 5, 5}), 25);
  EXPECT_EQ(c.Count(kRed, RECT{10, 10, 20, 20}), 100);
  DeleteObject(red);
}

TEST(Fill, UnknownOrNullBrushDrawsNothing) {
  Canvas c(10, 10);
  const RECT r{0, 0, 10, 10};
  EXPECT_EQ(FillRect(c.dc, &r, 0x7FFF), 0);
  FillRect(c.dc, &r, GetStockObject(NULL_BRUSH));
  // One count covers both calls: all 10 * 10 pixels must still have the canvas colour.
  EXPECT_EQ(c.Count(kCanvasFill), 100);
}

COLORREF TestSystemColor(int index) { return index == 5 ? RGB(0, 0, 255) : RGB(1, 2, 3); }

TEST(Fill, SystemColourPlusOneAsBrush) {
  Canvas c(10, 10);
  const RECT r{0, 0, 4, 4};
  // A brush argument of index + 1 names a system colour, and with no source to ask the fill has to
  // fail.
  SetSystemColorSource(nullptr);
  EXPECT_EQ(FillRect(c.dc, &r, 5 + 1), 0);
  SetSystemColorSource(&TestSystemColor);
  EXPECT_NE(FillRect(c.dc, &r, 5 + 1), 0);
  EXPECT_EQ(c.Count(kBlue), 16);
  SetSystemColorSource(nullptr);
}

TEST(Frame, OnlyTheBorderPixels) {
  Canvas c(20, 20);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT r{2, 2, 8, 6};
  FrameRect(c.dc, &r, red);
  // The frame is 6 wide and 4 high: two full rows of 6, plus the 2 rows between them with one
  // pixel on each side.
  EXPECT_EQ(c.Count(kRed), 2 * 6 + 2 * 2);
  EXPECT_EQ(c.At(2, 2), kRed);
  // Right and bottom are exclusive, so the last corner is (7, 5) and column 8 stays untouched.
  EXPECT_EQ(c.At(7, 5), kRed);
  EXPECT_EQ(c.At(3, 3), kCanvasFill);
  EXPECT_EQ(c.At(8, 5), kCanvasFill);
  DeleteObject(red);
}

TEST(Rectangle, OutlineWithPenInteriorWithBrush) {
  Canvas c(20, 20);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(c.dc, pen);
  SelectObject(c.dc, brush);
  Rectangle(c.dc, 1, 1, 6, 5);
  // The box covers 5 x 4 pixels. The pen takes 14 of them and leaves a 3 x 2 interior for the
  // brush.
  EXPECT_EQ(c.Count(kRed), 2 * 5 + 2 * 2);
  EXPECT_EQ(c.Count(kBlue), 3 * 2);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(5, 4), kRed);
  EXPECT_EQ(c.At(2, 2), kBlue);
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(Line, StopsBeforeTheEndPointAndMovesThere) {
  Canvas c(20, 20, POINT{1, 1});
  MoveTo(c.dc, 2, 3);
  LineTo(c.dc, 10, 3);
  // Logical x runs from 2 to 9, which the origin (1, 1) moves to surface columns 3 to 10 in row 4.
  EXPECT_EQ(c.Count(0x000000), 8);
  EXPECT_EQ(c.At(3, 4), 0x000000u);
  EXPECT_EQ(c.At(10, 4), 0x000000u);
  EXPECT_EQ(c.At(11, 4), kCanvasFill);
  // The position is kept in logical coordinates, so it is (10, 3) and not the surface point (11,
  // 4).
  EXPECT_EQ(GetCurrentPosition(c.dc), static_cast<DWORD>(MAKELONG(10, 3)));
  LineTo(c.dc, 10, 8);  // vertical, continues from the current position
  // Five more pixels, y 3 to 7. The first of them is the end point that the horizontal line left
  // out.
  EXPECT_EQ(c.Count(0x000000), 13);
  EXPECT_EQ(c.At(11, 4), 0x000000u);
}

TEST(Line, DiagonalTouchesOnePixelPerStep) {
  Canvas c(20, 20);
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 5, 5);
  EXPECT_EQ(c.Count(0x000000), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.At(i, i), 0x000000u) << i;
}

TEST(Line, NullPenDrawsNothing) {
  Canvas c(20, 20);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  MoveTo(c.dc, 0, 0);
  LineTo(c.dc, 10, 0);
  EXPECT_EQ(c.Count(kCanvasFill), 400);
}

TEST(Pixel, SetAndGetInLogicalCoordinatesInsideClip) {
  Canvas c(10, 10, POINT{2, 2}, {RECT{2, 2, 6, 6}});
  EXPECT_EQ(SetPixel(c.dc, 1, 1, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(c.At(3, 3), kRed);
  EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(255, 0, 0));
  // Logical (5, 5) is surface (7, 7), on the surface but outside the clip piece. Below, (-3, 0)
  // becomes (-1, 2), which is off the surface.
  EXPECT_EQ(SetPixel(c.dc, 5, 5, RGB(255, 0, 0)), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, 5, 5), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, -3, 0), CLR_INVALID);
  EXPECT_EQ(c.Count(kRed), 1);
}

TEST(Invert, TwiceRestoresEvenWithOverlappingClipPieces) {
  Canvas c(20, 20, POINT{0, 0}, {RECT{0, 0, 10, 10}, RECT{5, 5, 15, 15}});
  const RECT r{0, 0, 20, 20};
  InvertRect(c.dc, &r);
  // The final count cannot show a double flip, because that also restores the canvas; this check
  // after one call does.
  EXPECT_EQ(c.At(7, 7), kCanvasFill ^ 0xFFFFFF);  // in both pieces: inverted once
  EXPECT_EQ(c.At(17, 17), kCanvasFill);
  InvertRect(c.dc, &r);
  EXPECT_EQ(c.Count(kCanvasFill), 400);
}

TEST(FocusRect, DottedBorderThatASecondCallRemoves) {
  Canvas c(20, 20);
  const RECT r{2, 2, 10, 8};
  DrawFocusRect(c.dc, &r);
  const std::uint32_t inverted = kCanvasFill ^ 0xFFFFFF;
  EXPECT_EQ(c.At(2, 2), inverted);
  EXPECT_EQ(c.At(3, 2), kCanvasFill);
  EXPECT_EQ(c.At(4, 2), inverted);
  EXPECT_EQ(c.At(5, 5), kCanvasFill);  // interior untouched
  // The border has 2 * 8 + 2 * 4 = 24 pixels and about half are dots, so the bound leaves room for
  // how the corners fall.
  EXPECT_GT(c.Count(inverted), 8);
  DrawFocusRect(c.dc, &r);
  EXPECT_EQ(c.Count(kCanvasFill), 400);
}

struct PatCase {
  const char* name;
  DWORD rop;
  std::uint32_t expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const PatCase& c, std::ostream* os) { *os << c.name; }

class PatBltTest : public ::testing::TestWithParam<PatCase> {};

TEST_P(PatBltTest, FillsTheAreaWithTheOperation) {
  Canvas c(10, 10);
  HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(c.dc, brush);
  EXPECT_TRUE(PatBlt(c.dc, 1, 1, 3, 2, GetParam().rop));
  // PatBlt takes a width and a height, so (1, 1, 3, 2) covers the rectangle {1, 1, 4, 3}, 6
  // pixels.
  EXPECT_EQ(c.Count(GetParam().expected, RECT{1, 1, 4, 3}), 6);
  EXPECT_EQ(c.Count(kCanvasFill), 94);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

INSTANTIATE_TEST_SUITE_P(Ops, PatBltTest,
                         ::testing::Values(PatCase{"patcopy", PATCOPY, kBlue},
                                           PatCase{"patinvert", PATINVERT, kCanvasFill ^ kBlue},
                                           PatCase{"dstinvert", DSTINVERT, kCanvasFill ^ 0xFFFFFF},
                                           PatCase{"blackness", BLACKNESS, 0x000000},
                                           PatCase{"whiteness", WHITENESS, 0xFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Clip, IntersectClipRectNarrowsAndRestoreDCWidensAgain) {
  Canvas c(20, 20, POINT{2, 0});
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all{0, 0, 20, 20};
  const int level = SaveDC(c.dc);
  EXPECT_EQ(IntersectClipRect(c.dc, 0, 0, 4, 4), SIMPLEREGION);
  FillRect(c.dc, &all, red);
  // The clip is given in logical units and lands on surface columns 2 to 5, so 4 * 4 pixels are
  // filled.
  EXPECT_EQ(c.Count(kRed), 16);
  EXPECT_EQ(c.BoundsOf(kRed).left, 2);
  EXPECT_TRUE(RestoreDC(c.dc, level));
  FillRect(c.dc, &all, red);
  // The fill starts at surface column 2 and is cut at 20, leaving 18 columns of 20 rows.
  EXPECT_EQ(c.Count(kRed), 18 * 20);
  // The one saved state was used up by the restore above, so there is nothing left to go back to.
  EXPECT_FALSE(RestoreDC(c.dc, -1));
  DeleteObject(red);
}

TEST(Retarget, MovesDrawingKeepingState) {
  Surface surface;
  surface.Resize(20, 20, kCanvasFill);
  HDC dc = CreateDeviceContextFor(DeviceTarget{&surface, POINT{0, 0}, {RECT{0, 0, 20, 20}}});
  SetTextColor(dc, RGB(1, 2, 3));
  RetargetDeviceContext(dc, DeviceTarget{&surface, POINT{10, 10}, {RECT{10, 10, 20, 20}}});
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  EXPECT_EQ(surface.At(10, 10), kRed);
  // With the new origin this is surface (9, 9), which exists but lies outside the new clip.
  EXPECT_EQ(SetPixel(dc, -1, -1, RGB(255, 0, 0)), CLR_INVALID);
  DestroyDeviceContext(dc);
  // A destroyed handle must be refused, not drawn through.
  EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 0, 0)), CLR_INVALID);
}

TEST(Retarget, NullSurfaceDrawsNowhere) {
  HDC dc = CreateDeviceContextFor(DeviceTarget{nullptr, POINT{0, 0}, {RECT{0, 0, 20, 20}}});
  ASSERT_NE(dc, 0);
  const RECT r{0, 0, 5, 5};
  // Filling without a surface still reports success, so callers need no special case; reading a
  // pixel has no answer and fails.
  EXPECT_NE(FillRect(dc, &r, GetStockObject(BLACK_BRUSH)), 0);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  DestroyDeviceContext(dc);
}

}  // namespace
