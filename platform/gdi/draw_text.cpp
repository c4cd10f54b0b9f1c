// DrawText: lines, word wrap, alignment in a rectangle, tabs and "&"
// mnemonic underlines.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/clip_rects.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text_render.h"
#include "platform/kernel/code_page.h"

using namespace gdi;

namespace {

// Tab spacing, in average character widths, when DT_TABSTOP gives no size: with an average width
// of 6, stops fall every 48 units.
constexpr int kDefaultTabChars = 8;

struct Line {
  std::string text;   // what is drawn, prefixes removed
  int mnemonic = -1;  // index in `text` of the underlined character
};

// Width of `text`, with tabs moving to the next multiple of `tabWidth`
// (tabs are ordinary characters when tabWidth is 0).
int MeasureWidth(const RealizedFont& font, std::string_view text, int tabWidth) {
  int x = 0;
  const bool utf8 = PlatformCodePage() == CodePage::Utf8;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '\t' && tabWidth > 0) {
      // A tab always moves forward: with tabWidth 48, x = 50 becomes 96, and x = 48, already on a
      // stop, becomes 96 too.
      x = (x / tabWidth + 1) * tabWidth;
      ++at;
    } else if (byte < 0x80 || !utf8) {
      x += font.advance(byte);
      ++at;
    } else {
      // `at` moves on by `length`, which CharGlyph can raise from 1, so a multibyte character adds
      // one advance rather than one per byte.
      std::size_t length = 1;
      x += font.CharGlyph(text, at, length, utf8).advance;
      at += length;
    }
  }
  return x;
}

// "&&" shows one "&"; "&x" shows x underlined (the last such mark counts).
Line StripPrefixes(std::string_view raw) {
  Line line;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '&') {
      if (i + 1 >= raw.size()) break;  // a lone trailing "&" shows nothing
      ++i;
      // The index is taken before the character is appended, so it counts bytes of the stripped
      // text: "A&&B&C" gives "A&BC" with mnemonic 3.
      if (raw[i] != '&') line.mnemonic = static_cast<int>(line.text.size());
    }
    line.text.push_back(raw[i]);
  }
  return line;
}

// Splits at "\r\n", "\r" or "\n". The views point into the caller's text, which must outlive them.
// There is always at least one line: empty text gives one empty line, and "a\n" gives "a" and "".
std::vector<std::string_view> HardLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Breaks one line at spaces so that each piece fits `width` where it can; a
// word wider than `width` gets a line of its own. Spaces at a break vanish.
void WrapInto(const Line& line, const RealizedFont& font, int width, int tabWidth,
              std::vector<Line>& out) {
  const std::string& t = line.text;
  const std::size_t n = t.size();
  std::size_t pos = 0;
  do {
    // `fit` is the end of the last word accepted. The first word is taken unmeasured, so `pos`
    // moves on even when `width` is zero or negative, and an empty line still gives one empty
    // piece. With 6 units per character and width 30, "ab cd ef" becomes "ab cd" (30) and "ef".
    std::size_t fit = pos;
    bool any = false;
    for (std::size_t j = pos; j < n || !any;) {
      while (j < n && t[j] == ' ') ++j;
      while (j < n && t[j] != ' ') ++j;
      // Each try is measured again from `pos`, because tab stops count from the start of the
      // piece.
      if (any && MeasureWidth(font, std::string_view(t).substr(pos, j - pos), tabWidth) > width) break;
      fit = j;
      any = true;
      if (j >= n) break;
    }
    std::size_t end = fit;
    while (end > pos && t[end - 1] == ' ') --end;
    Line piece;
    piece.text = t.substr(pos, end - pos);
    // Only the piece that holds the marked character gets the underline, with its index counted
    // from the piece's start. A mark on a space dropped at a break disappears.
    if (line.mnemonic >= static_cast<int>(pos) && line.mnemonic < static_cast<int>(end)) {
      piece.mnemonic = line.mnemonic - static_cast<int>(pos);
    }
    out.push_back(std::move(piece));
    pos = fit;
    while (pos < n && t[pos] == ' ') ++pos;
  } while (pos < n);
}

// Draws one line starting at logical (left, top), tab-separated pieces at
// their stops.
void DrawLine(const DcState& s, const RealizedFont& font, const Line& line, int left, int top,
              int tabWidth) {
  const bool opaque = s.bkMode == OPAQUE;
  const std::string_view text = line.text;
  if (tabWidth <= 0) {
    DrawTextRun(s, font, left, top, text.data(), static_cast<int>(text.size()), nullptr, opaque);
  } else {
    int x = 0;
    std::size_t start = 0;
    // `i` runs one past the last byte so that the text after the final tab is drawn too. `x` stays
    // relative to `left`, which keeps the stops where MeasureWidth puts them.
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (i < text.size() && text[i] != '\t') continue;
      x += DrawTextRun(s, font, left + x, top, text.data() + start, static_cast<int>(i - start),
                       nullptr, opaque);
      if (i < text.size()) x = (x / tabWidth + 1) * tabWidth;
      start = i + 1;
    }
  }
  if (line.mnemonic >= 0) {
    // Measured with the tab width used for drawing, so the underline starts under its character
    // even after a tab.
    const int from = MeasureWidth(font, text.substr(0, static_cast<std::size_t>(line.mnemonic)), tabWidth);
    std::size_t length = 1;
    const int to = from + font.CharGlyph(text, static_cast<std::size_t>(line.mnemonic), length,
                                         PlatformCodePage() == CodePage::Utf8).advance;
    DrawUnderline(s, font, left + from, left + to, top);
  }
}

}  // namespace

int DrawText(HDC dc, LPCSTR text, int len, RECT* rect, UINT format) {
  DeviceContext* context = FindDeviceContext(dc);
  // Null text is accepted only with length 0, so the strlen below never gets a null pointer.
  if (!context || !rect || (!text && len != 0)) return 0;
  DcState& s = context->state;
  if (len < 0) len = static_cast<int>(std::strlen(text));
  const RealizedFont& font = SelectedFont(s);
  const FontMetrics& m = font.metrics();

  // With DT_TABSTOP the high byte is the tab size, not more flags.
  int tabChars = kDefaultTabChars;
  if (format & DT_TABSTOP) {
    tabChars = std::max(1, (format >> 8) & 0xFF);
    // Flags above the low byte go too, so DT_CALCRECT, DT_NOCLIP, DT_NOPREFIX and
    // DT_EXTERNALLEADING have no effect together with DT_TABSTOP.
    format &= 0xFF;
  }
  const int tabWidth = (format & DT_EXPANDTABS) ? tabChars * std::max(1, m.aveCharWidth) : 0;
  const std::string_view all(text ? text : "", static_cast<std::size_t>(len));

  std::vector<Line> lines;
  const bool single = (format & DT_SINGLELINE) != 0;
  const int width = rect->right - rect->left;
  // Under DT_SINGLELINE, carriage returns and line feeds stay in the text as characters, and
  // DT_WORDBREAK is ignored.
  for (std::string_view raw : single ? std::vector<std::string_view>{all} : HardLines(all)) {
    Line line = (format & DT_NOPREFIX) ? Line{std::string(raw), -1} : StripPrefixes(raw);
    if (!single && (format & DT_WORDBREAK)) {
      WrapInto(line, font, width, tabWidth, lines);
    } else {
      lines.push_back(std::move(line));
    }
  }

  const int lineHeight = m.height + ((format & DT_EXTERNALLEADING) ? m.externalLeading : 0);
  const int textHeight = lineHeight * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& line : lines) widest = std::max(widest, MeasureWidth(font, line.text, tabWidth));

  // Word wrap has already used the incoming width, so `right` may be changed now. Returning here
  // skips clipping and vertical alignment as well as drawing.
  if (format & DT_CALCRECT) {
    rect->right = rect->left + widest;
    rect->bottom = rect->top + textHeight;
    return textHeight;
  }

  int offset = 0;
  // A 16-high line in a 20-high rectangle moves down by 2; a line taller than the rectangle can
  // start above it. DT_BOTTOM replaces this offset when both flags are set.
  if (single && (format & DT_VCENTER)) offset = (rect->bottom - rect->top - textHeight) / 2;
  if (single && (format & DT_BOTTOM)) offset = rect->bottom - rect->top - textHeight;

  // `s` is the context's own state, so the narrowed clip would affect later drawing calls if it
  // were not put back after the loop.
  const std::vector<RECT> savedClip = s.clip;
  if (!(format & DT_NOCLIP)) s.clip = ClipTo(s.clip, ToDevice(s, *rect));
  int top = rect->top + offset;
  for (const Line& line : lines) {
    const int lineWidth = MeasureWidth(font, line.text, tabWidth);
    int left = rect->left;
    if (format & DT_CENTER) left = rect->left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT) left = rect->right - lineWidth;
    DrawLine(s, font, line, left, top, tabWidth);
    top += lineHeight;
  }
  s.clip = savedClip;
  // The distance from the rectangle's top to the bottom of the text: 2 + 16 = 18 in the centred
  // example.
  return offset + textHeight;
}
