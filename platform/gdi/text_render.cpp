/*
 * Turns a run of bytes into pixels on a context's surface. A run is measured first, its background
 * filled if asked, then its glyphs are painted one by one along a baseline, and the underline and
 * strike-out go on last, over the glyphs. The font comes from the context and is realized once,
 * then kept in its font object. Glyph painting works in device coordinates, while filled
 * rectangles start out logical and are converted on the way.
 */
#include "platform/gdi/text_render.h"

#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rect_math.h"
#include "platform/gdi/stock_fonts.h"
#include "platform/kernel/code_page.h"

namespace gdi {
namespace {

// Sets the ink pixels of `glyph` whose top-left is at device (x, y).
void PaintGlyph(const DcState& s, const Glyph& glyph, int x, int y, std::uint32_t pixel) {
  const RECT box{x, y, x + glyph.width, y + glyph.rows};
  Surface& surface = *s.surface;
  for (const RECT& clip : s.clip) {
    // Rows and columns are bounded only by this intersection, so the clip rectangles themselves
    // must lie inside the surface.
    const RECT r = Intersection(clip, box);
    if (IsEmpty(r)) continue;
    for (int row = r.top; row < r.bottom; ++row) {
      // Ink is indexed from the glyph's own corner, pixels from the surface's: with y = 10 and a
      // glyph 8 wide, row 12 starts at ink offset 16.
      const std::uint8_t* ink = glyph.ink.data() + static_cast<std::size_t>(row - y) * glyph.width;
      std::uint32_t* out = surface.pixels.data() + static_cast<std::size_t>(row) * surface.width;
      for (int col = r.left; col < r.right; ++col) {
        if (ink[col - x]) out[col] = pixel;
      }
    }
  }
}

}  // namespace

const RealizedFont& SelectedFont(DcState& state) {
  Font* font = Find<Font>(state.font);
  // A handle that finds no font falls back to the system font, which must therefore exist, as the
  // result is used unchecked.
  if (!font) font = Find<Font>(StockHandle(SYSTEM_FONT));
  if (!font->realized) font->realized = RealizedFont::For(font->logfont);
  return *font->realized;
}

int RunWidth(const RealizedFont& font, const char* text, int len, const int* advances) {
  if (!advances) return font.Width(text, len);
  int width = 0;
  for (int i = 0; i < len; ++i) width += advances[i];
  return width;
}

int DrawTextRun(const DcState& s, const RealizedFont& font, int left, int top, const char* text,
                int len, const int* advances, bool opaque) {
  const int width = RunWidth(font, text, len, advances);
  // Without a surface nothing is drawn, but the caller still gets the width.
  if (!s.surface) return width;
  const FontMetrics& m = font.metrics();
  if (opaque) {
    FillDeviceRect(s, ToDevice(s, RECT{left, top, left + width, top + m.height}),
                   PixelFromColor(s.bkColor));
  }
  const std::uint32_t pixel = PixelFromColor(s.textColor);
  // The baseline and pen have the origin added here because PaintGlyph takes device coordinates;
  // left and top stay logical for the ToDevice calls.
  const int baseline = top + m.ascent + s.origin.y;
  int pen = left + s.origin.x;
  const bool utf8 = PlatformCodePage() == CodePage::Utf8;
  const std::string_view run(text, static_cast<std::size_t>(len));
  for (int i = 0; i < len;) {
    std::size_t length = 1;
    const Glyph& glyph = font.CharGlyph(run, static_cast<std::size_t>(i), length, utf8);
    if (!glyph.ink.empty()) PaintGlyph(s, glyph, pen + glyph.left, baseline - glyph.top, pixel);
    if (!advances) {
      pen += glyph.advance;
      i += static_cast<int>(length);
      continue;
    }
    // One advance a byte: a character moves by those of all its bytes.
    for (const int end = i + static_cast<int>(length); i < end; ++i) pen += advances[i];
  }
  if (m.underline) DrawUnderline(s, font, left, left + width, top);
  if (m.strikeOut) {
    const int row = top + m.ascent - m.strikeAbove;
    FillDeviceRect(s, ToDevice(s, RECT{left, row, left + width, row + 1}), pixel);
  }
  return width;
}

void DrawUnderline(const DcState& s, const RealizedFont& font, int left, int right, int top) {
  const FontMetrics& m = font.metrics();
  const int row = top + m.ascent + m.underlineBelow;
  FillDeviceRect(s, ToDevice(s, RECT{left, row, right, row + 1}), PixelFromColor(s.textColor));
}

}  // namespace gdi
