/*
 * Checks device context state and the life of GDI objects through handles. Selecting an object or
 * setting a value hands back the previous one, which the tests use to read defaults and to put
 * stock objects back. Objects a test creates must be deselected before they can be deleted.
 */
#include <gtest/gtest.h>

#include "platform/gdi/tests/canvas.h"

namespace {

TEST(Objects, DefaultContextState) {
  Canvas c(4, 4);
  EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(c.dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
  EXPECT_EQ(GetTextAlign(c.dc), TA_LEFT | TA_TOP);
  // The defaults are the stock objects: selecting others hands them back.
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 1, 1));
  EXPECT_EQ(SelectObject(c.dc, pen), GetStockObject(BLACK_PEN));
  // The default brush is the white one already, so selecting it returns the same handle.
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
  // Puts the stock pen back; while the created pen is selected, deleting it would fail.
  EXPECT_EQ(SelectObject(c.dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, SettersReturnThePreviousValue) {
  Canvas c(4, 4);
  EXPECT_EQ(SetTextColor(c.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(c.dc, RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(c.dc, RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
  // An unknown mode returns 0 and leaves the current mode alone, as the next check shows.
  EXPECT_EQ(SetBkMode(c.dc, 99), 0);
  EXPECT_EQ(GetBkMode(c.dc), TRANSPARENT);
  EXPECT_EQ(SetTextAlign(c.dc, TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
  EXPECT_EQ(GetTextAlign(c.dc), TA_CENTER | TA_BASELINE);
  EXPECT_EQ(SetTextColor(0, 0), CLR_INVALID);
}

TEST(Objects, DeleteRefusesStockSelectedAndUnknown) {
  Canvas c(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
  ASSERT_NE(brush, 0);
  EXPECT_GE(brush, 0x0100);
  SelectObject(c.dc, brush);
  // Still selected into the context, so the brush must survive the attempt.
  EXPECT_FALSE(DeleteObject(brush));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  // The handle died with the first deletion, so a second one fails instead of hitting another
  // object.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_FALSE(DeleteObject(c.dc));
  EXPECT_EQ(GetStockObject(9), 0);
  EXPECT_EQ(GetStockObject(-1), 0);
}

TEST(Objects, FreedHandlesAreNotReusedAtOnce) {
  HBRUSH a = CreateSolidBrush(RGB(1, 1, 1));
  DeleteObject(a);
  HBRUSH b = CreateSolidBrush(RGB(2, 2, 2));
  // A stale copy of the first handle must not reach the brush created right after it.
  EXPECT_NE(a, b);
  DeleteObject(b);
}

TEST(Objects, GetObjectDescribesPensBrushesAndFonts) {
  HPEN pen = CreatePen(PS_DOT, 1, RGB(10, 20, 30));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
  EXPECT_EQ(lp.lopnStyle, PS_DOT);
  EXPECT_EQ(lp.lopnColor, RGB(10, 20, 30));
  LOGBRUSH lb;
  EXPECT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
  EXPECT_EQ(lb.lbStyle, BS_NULL);
  LOGFONT lf;
  EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
  EXPECT_STREQ(lf.lfFaceName, "System");
  // A handle that names no object copies nothing and reports 0 bytes.
  EXPECT_EQ(GetObject(0x7FFF, sizeof lf, &lf), 0);
  EXPECT_EQ(CreatePen(42, 1, 0), 0);
  DeleteObject(pen);
}

}  // namespace
