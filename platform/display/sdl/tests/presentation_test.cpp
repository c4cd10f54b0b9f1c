/*
 * Checks the arithmetic of presentation without a display: choosing a whole-number scale, reading
 * the desktop's DPI, copying a surface enlarged into a pixel buffer, clipping a rectangle and
 * placing the client area in its frame. The copy tests fill the destination with a marker value
 * first, so a pixel written outside the expected area shows up as a mismatch.
 */
#include "platform/display/sdl/presentation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives each pixel a value that names its place, so a copy from the wrong column or row is caught:
// (2, 1) holds 0x020107. The top byte stays zero at these sizes, which lets the alpha tests see
// what was added.
Surface Pattern(int width, int height) {
  Surface s;
  s.Resize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.pixels[y * width + x] = static_cast<std::uint32_t>(0x10000 * x + 0x100 * y + 7);
  return s;
}

// The setting as it stands; else the desktop's Xft.dpi, then GDK_SCALE,
// then the screen's DPI, each capped by what the screen can show.
TEST(Presentation, ScaleFromSettingThenDesktopThenScreenAndOnlyWholeNumbers) {
  // The cap depends on how often the window fits: 1024 x 768 holds 640 x 480 only once, so 192 DPI
  // still gives 1 there, while a setting of "3" is taken uncapped. DPI is divided by 96 and
  // rounded, with 144 (1.5) going down to 1 and 168 (1.75) up to 2. A setting of "0", "x2", "9" or
  // "" counts as not given.
  const SIZE window{640, 480}, big{3840, 2160}, mid{2560, 1600}, small{1024, 768};
  struct Case {
    const char* setting;
    float desktopDpi;
    const char* gdkScale;
    float screenDpi;
    SIZE screen;
    int expected;
  } cases[] = {
      {nullptr, 0, nullptr, 0, big, 1},     {nullptr, 0, nullptr, 96, big, 1},   {nullptr, 0, nullptr, 144, big, 1},
      {nullptr, 0, nullptr, 168, big, 2},   {nullptr, 0, nullptr, 192, big, 2},  {nullptr, 0, nullptr, 288, big, 3},
      {nullptr, 0, nullptr, 192, small, 1}, {"3", 0, nullptr, 96, small, 3},     {"0", 0, nullptr, 192, big, 2},
      {"x2", 0, nullptr, 96, big, 1},       {"9", 0, nullptr, 96, big, 1},       {"", 0, nullptr, 192, big, 2},
      // The desktop's own setting, before the screen's DPI.
      {nullptr, 192, nullptr, 96, mid, 2},  {nullptr, 96, nullptr, 192, mid, 1}, {nullptr, 192, "1", 96, mid, 2},
      {nullptr, 0, "2", 96, mid, 2},        {nullptr, 0, "2x", 192, mid, 2},     {nullptr, 0, "0", 96, mid, 1},
      {nullptr, 288, nullptr, 96, mid, 3},  {nullptr, 0, "3", 96, small, 1},     {"1", 192, "2", 192, mid, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sdl::ChooseScale({c.setting, c.desktopDpi, c.gdkScale, c.screenDpi}, window, c.screen), c.expected)
        << "setting " << (c.setting ? c.setting : "(none)") << ", Xft.dpi " << c.desktopDpi << ", GDK_SCALE "
        << (c.gdkScale ? c.gdkScale : "(none)") << ", screen dpi " << c.screenDpi << ", screen " << c.screen.cx;
}

TEST(Presentation, XftDpiFromTheDesktopsResources) {
  // An expected 0 means no usable value, whether the entry is absent, not a number or negative.
  // The name must match in full, so a leading "*" or a trailing "X" rules a line out.
  struct Case {
    const char* resources;
    float expected;
  } cases[] = {
      {"", 0},
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t24\nXft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 96", 96},
      {"Xft.dpi:\tlarge\n", 0},
      {"*Xft.dpi:\t192\n", 0},
      {"Xft.dpi:\t-5\n", 0},
      {"Xft.dpiX:\t192\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(sdl::XftDpiFrom(c.resources), c.expected) << c.resources;
}

TEST(Presentation, CopiesOnlyTheRectangleAsWholePixelBlocks) {
  const Surface source = Pattern(6, 4);
  for (const std::uint32_t alpha : {0xFF000000u, 0u})
  for (int scale = 1; scale <= 3; ++scale) {
    const int w = 6 * scale, h = 4 * scale;
    std::vector<std::uint32_t> dest(static_cast<std::size_t>(w * h), 0xDEADBEEF);
    // Right and bottom are exclusive: this covers source columns 1 to 3 and rows 1 and 2, which at
    // scale 2 become destination columns 2 to 7 and rows 2 to 5.
    const RECT r{1, 1, 4, 3};
    // The last argument is the row pitch in bytes, hence four per pixel.
    sdl::CopyScaled(source, r, scale, alpha, dest.data(), w, h, w * 4);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int sx = x / scale, sy = y / scale;
        const bool inside = sx >= r.left && sx < r.right && sy >= r.top && sy < r.bottom;
        const std::uint32_t expected = inside ? (source.At(sx, sy) | alpha) : 0xDEADBEEF;
        ASSERT_EQ(dest[y * w + x], expected) << "scale " << scale << " alpha " << alpha << " at " << x << "," << y;
      }
    }
  }
}

TEST(Presentation, ADestinationSmallerThanTheScaledSurfaceIsNotOverrun) {
  const Surface source = Pattern(6, 4);
  // 7 x 5 pixels plus a guard row and column for the copy to leave alone.
  const int w = 7, h = 5, pitch = (w + 1) * 4;
  std::vector<std::uint32_t> dest(static_cast<std::size_t>((w + 1) * (h + 1)), 0x11111111);
  // The full copy would be 12 x 8, so the odd width cuts through a block: column 6 shows the left
  // half of source column 3, and column 7 is guard.
  sdl::CopyScaled(source, RECT{0, 0, 6, 4}, 2, 0, dest.data(), w, h, pitch);
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) {
      const std::uint32_t expected = (x < w && y < h) ? source.At(x / 2, y / 2) : 0x11111111;
      ASSERT_EQ(dest[y * (w + 1) + x], expected) << x << "," << y;
    }
}

TEST(Presentation, ClippingAndClientOffset) {
  const RECT c = sdl::ClipToSurface(RECT{-5, 2, 50, 90}, 40, 30);
  EXPECT_EQ(c.left, 0);
  EXPECT_EQ(c.top, 2);
  EXPECT_EQ(c.right, 40);
  EXPECT_EQ(c.bottom, 30);
  // A rectangle wholly to the right of the surface must come out with no width.
  const RECT none = sdl::ClipToSurface(RECT{45, 0, 60, 10}, 40, 30);
  EXPECT_EQ(none.left, none.right);
  // An outer 640 x 480 around a 632 x 453 drawn area: 4 px of frame on the
  // sides and the bottom, the remaining 23 on top (frame and caption).
  const POINT offset = sdl::ClientOffset(RECT{100, 50, 740, 530}, SIZE{632, 453});
  EXPECT_EQ(offset.x, 4);
  EXPECT_EQ(offset.y, 23);
  const POINT borderless = sdl::ClientOffset(RECT{0, 0, 200, 100}, SIZE{200, 100});
  EXPECT_EQ(borderless.x, 0);
  EXPECT_EQ(borderless.y, 0);
}

}  // namespace
