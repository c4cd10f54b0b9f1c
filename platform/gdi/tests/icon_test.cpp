/*
 * Checks how an icon's colour indexes and transparency flags turn into pixels, both drawn through
 * a device context and converted to a surface. One synthetic icon serves the tests, and malformed
 * copies of it must be refused without drawing.
 */
#include <gtest/gtest.h>

#include "platform/gdi/icon_image.h"
#include "platform/gdi/tests/canvas.h"

namespace {

// A 32x32 icon: a red 8x8 square at (4, 4), a white pixel row at y = 20
// that is transparent (so it inverts), the rest transparent black.
IconImage TestIcon() {
  IconImage icon;
  icon.colors.assign(32 * 32, 0);
  icon.transparent.assign(32 * 32, true);
  for (int y = 4; y < 12; ++y)
    for (int x = 4; x < 12; ++x) {
      icon.colors[y * 32 + x] = 9;
      icon.transparent[y * 32 + x] = false;
    }
  // These pixels stay flagged transparent while their colour is white, the combination that
  // inverts what lies beneath.
  for (int x = 0; x < 32; ++x) icon.colors[20 * 32 + x] = 15;
  return icon;
}

TEST(Icon, OpaquePixelsPaintedTransparentKeptInvertingInverts) {
  Canvas c(50, 50, POINT{3, 2});
  ASSERT_TRUE(DrawIconImage(c.dc, 5, 6, TestIcon()));
  EXPECT_EQ(c.Count(0xFF0000), 64);
  // Context origin 3, draw position 5 and the square's own offset 4 add up to 12.
  EXPECT_EQ(c.BoundsOf(0xFF0000).left, 3 + 5 + 4);
  EXPECT_EQ(c.BoundsOf(0xFF0000).top, 2 + 6 + 4);
  EXPECT_EQ(c.Count(kCanvasFill ^ 0xFFFFFF), 32);
  EXPECT_EQ(c.Count(kCanvasFill), 50 * 50 - 64 - 32);
}

TEST(Icon, ClippedLikeAnyDrawing) {
  Canvas c(50, 50, POINT{0, 0}, {RECT{0, 0, 10, 50}});
  DrawIconImage(c.dc, 0, 0, TestIcon());
  // The clip ends at x = 10, so columns 4 to 9 of the square remain: 6 of its 8.
  EXPECT_EQ(c.Count(0xFF0000), 6 * 8);
}

TEST(Icon, MalformedImagesAreRefused) {
  Canvas c(10, 10);
  IconImage bad = TestIcon();
  bad.colors.pop_back();
  EXPECT_FALSE(DrawIconImage(c.dc, 0, 0, bad));
  IconImage badIndex = TestIcon();
  // Palette indexes run from 0 to 15.
  badIndex.colors[0] = 16;
  EXPECT_FALSE(DrawIconImage(c.dc, 0, 0, badIndex));
  EXPECT_EQ(IconSurface(bad).width, 0);
  EXPECT_EQ(c.Count(kCanvasFill), 100);
}

TEST(Icon, PaletteAndSurface) {
  EXPECT_EQ(IconPaletteColor(4), RGB(0, 0, 128));
  EXPECT_EQ(IconPaletteColor(16), CLR_INVALID);
  const Surface s = IconSurface(TestIcon());
  EXPECT_EQ(s.width, 32);
  EXPECT_EQ(s.At(5, 5), 0xFF0000u);
  EXPECT_EQ(s.At(0, 20), 0x000000u);
}

}  // namespace
