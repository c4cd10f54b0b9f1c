// CreateFont(Indirect), TextOut, ExtTextOut, text measuring and metrics.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/clip_rects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rect_math.h"
#include "platform/gdi/text_render.h"

using namespace gdi;

namespace {

// Null text is acceptable only with a length of zero. ExtTextOut casts its unsigned length to int
// first, so a count above INT_MAX arrives negative and is refused here as well.
bool ValidText(LPCSTR text, int len) { return len >= 0 && (text || len == 0); }

// Left edge of a run of `width` pixels drawn at x with alignment `align`.
int AlignedLeft(UINT align, int x, int width) {
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so it doubles as the mask for the whole
  // horizontal field, and TA_LEFT is 0. With x = 100 and width = 31, centring gives 100 - 15 = 85
  // and right alignment 69.
  switch (align & TA_CENTER) {
    case TA_CENTER: return x - width / 2;
    case TA_RIGHT: return x - width;
    default: return x;
  }
}

int AlignedTop(UINT align, int y, const FontMetrics& m) {
  // The vertical field works the same way: TA_BASELINE (24) includes the TA_BOTTOM bit (8). For y
  // = 50, an ascent of 12 and a height of 16, the top is 38 for baseline and 34 for bottom.
  switch (align & TA_BASELINE) {
    case TA_BASELINE: return y - m.ascent;
    case TA_BOTTOM: return y - m.height;
    default: return y;
  }
}

// Shared by TextOut and ExtTextOut: places, draws and moves the current
// position when TA_UPDATECP asks for it.
BOOL PlaceAndDraw(DcState& s, int x, int y, LPCSTR text, int len, const int* dx) {
  const RealizedFont& font = SelectedFont(s);
  const int width = RunWidth(font, text, len, dx);
  const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
  // Under TA_UPDATECP the caller's x and y are ignored, and the run starts from the context's
  // current position.
  if (updateCp) {
    x = s.position.x;
    y = s.position.y;
  }
  const int left = AlignedLeft(s.textAlign, x, width);
  const int top = AlignedTop(s.textAlign, y, font.metrics());
  DrawTextRun(s, font, left, top, text, len, dx, s.bkMode == OPAQUE);
  if (updateCp) {
    // The position moves to the edge where the next run would continue: from 100 with a width of
    // 30, left-aligned text leaves it at 130 and right-aligned text at 70. Centred text leaves it
    // alone, and y never changes here.
    switch (s.textAlign & TA_CENTER) {
      case TA_CENTER: break;
      case TA_RIGHT: s.position.x = left; break;
      default: s.position.x = left + width; break;
    }
  }
  return TRUE;
}

}  // namespace

HFONT CreateFontIndirect(const LOGFONT* logfont) {
  if (!logfont) return 0;
  LOGFONT copy = *logfont;
  // The caller may have filled the whole face array without a terminator. Ending it in the copy
  // leaves the caller's structure untouched.
  copy.lfFaceName[LF_FACESIZE - 1] = '\0';
  // The font starts without a realized form; SelectedFont builds that the first time the font is
  // needed.
  return AddObject(Font{copy, nullptr});
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
  LOGFONT lf;
  // The numeric fields are narrowed to 16 bits, so values outside -32768..32767 do not survive
  // unchanged.
  lf.lfHeight = static_cast<std::int16_t>(height);
  lf.lfWidth = static_cast<std::int16_t>(width);
  lf.lfEscapement = static_cast<std::int16_t>(escapement);
  lf.lfOrientation = static_cast<std::int16_t>(orientation);
  lf.lfWeight = static_cast<std::int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  // strncpy writes no terminator when the face has LF_FACESIZE - 1 characters or more;
  // CreateFontIndirect sets the last byte.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int len) {
  DcState* s = StateOf(dc);
  if (!s || !ValidText(text, len)) return FALSE;
  return PlaceAndDraw(*s, x, y, text, len, nullptr);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT len,
                const int* dx) {
  DcState* s = StateOf(dc);
  if (!s || !ValidText(text, static_cast<int>(len))) return FALSE;
  if ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !rect) return FALSE;
  // The rectangle is filled before the text so that the glyphs land on top of it, and it is filled
  // even when the text is empty.
  if (options & ETO_OPAQUE) FillDeviceRect(*s, ToDevice(*s, *rect), PixelFromColor(s->bkColor));
  if (!(options & ETO_CLIPPED)) return PlaceAndDraw(*s, x, y, text, static_cast<int>(len), dx);
  // Drawing takes its clip from the context, so the narrowed list is swapped in for this one run
  // and the saved copy put back afterwards. A return added between the two would leave the context
  // clipped to this rectangle.
  const std::vector<RECT> saved = s->clip;
  s->clip = ClipTo(s->clip, ToDevice(*s, *rect));
  const BOOL drawn = PlaceAndDraw(*s, x, y, text, static_cast<int>(len), dx);
  s->clip = saved;
  return drawn;
}

BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int len, SIZE* size) {
  DcState* s = StateOf(dc);
  if (!s || !size || !ValidText(text, len)) return FALSE;
  const RealizedFont& font = SelectedFont(*s);
  size->cx = font.Width(text, len);
  // The height is that of the font's cell, whatever the text contains.
  size->cy = font.metrics().height;
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int len) {
  SIZE size;
  if (!GetTextExtentPoint(dc, text, len, &size)) return 0;
  // Width goes in the low word and height in the high one: 40 by 16 gives 0x00100028. Each is cut
  // to 16 bits, and 0 reports failure.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  DcState* s = StateOf(dc);
  if (!s || !tm) return FALSE;
  const FontMetrics& m = SelectedFont(*s).metrics();
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  tm->tmItalic = m.italic;
  tm->tmUnderlined = m.underline;
  tm->tmStruckOut = m.strikeOut;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  // TMPF_FIXED_PITCH means the opposite of its name: the bit is set for variable-pitch fonts, so
  // the fixed-pitch branch leaves it out.
  tm->tmPitchAndFamily = m.fixedPitch ? FF_MODERN : (FF_SWISS | TMPF_FIXED_PITCH);
  tm->tmCharSet = ANSI_CHARSET;
  tm->tmOverhang = m.overhang;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  return TRUE;
}

int GetTextFace(HDC dc, int size, LPSTR face) {
  DcState* s = StateOf(dc);
  if (!s || !face || size <= 0) return 0;
  const std::string& name = SelectedFont(*s).metrics().face;
  // One byte is reserved for the terminator, which the returned count leaves out: "Arial" with
  // size 5 stores "Aria" and returns 4. Rejecting size <= 0 above keeps this from going negative.
  const int n = std::min<int>(size - 1, static_cast<int>(name.size()));
  std::memcpy(face, name.data(), static_cast<std::size_t>(n));
  face[n] = '\0';
  return n;
}

BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths) {
  DcState* s = StateOf(dc);
  // Capping last at 0xFF keeps the cast to unsigned char below exact. The range is inclusive, so
  // widths needs last - first + 1 entries.
  if (!s || !widths || first > last || last > 0xFF) return FALSE;
  const RealizedFont& font = SelectedFont(*s);
  for (UINT c = first; c <= last; ++c) widths[c - first] = font.advance(static_cast<unsigned char>(c));
  return TRUE;
}
