// A logical font made real: a face at a size, with every glyph of the 1252
// character set rendered once (monochrome, hinted) and kept. Under the
// UTF-8 code page a character beyond that set is rendered when it is first
// drawn, from the face, or from a fallback face that fontconfig finds for
// it when the face lacks it; text of the 1252 set never pays for that.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/code_page.h"
#include "platform/kernel/types.h"

namespace gdi {

struct Glyph {
  int left = 0;     // first column, relative to the pen position
  int top = 0;      // first row, in pixels above the baseline
  int width = 0;
  int rows = 0;
  int advance = 0;  // pen movement in pixels
  std::vector<std::uint8_t> ink;  // rows x width, 1 where the glyph is drawn
};

struct FontMetrics {
  int height = 0;  // cell: ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;  // rounded mean advance of A-Z and a-z
  int maxCharWidth = 0;
  int weight = 0;
  int overhang = 0;      // extra width of synthetic bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool fixedPitch = false;
  int underlineBelow = 1;  // underline row, pixels below the baseline
  int strikeAbove = 3;     // strike-out row, pixels above the baseline
  std::string face;
};

// Realizes the System font ahead of its first use: a program's start runs
// it on a thread while its window is being created and mapped, so that the
// first paint after the map finds it ready.
void RealizeSystemFontEarly();

// What tells one realization from another: the LOGFONT's bytes, with the
// face name's bytes after its end cleared (stored LOGFONTs may carry any).
std::string RealizedFontKey(const LOGFONT& logfont);

class RealizedFont {
 public:
  // The shared realization of `logfont` (made on first request; safe to
  // call from any thread).
  static std::shared_ptr<const RealizedFont> For(const LOGFONT& logfont);

  explicit RealizedFont(const LOGFONT& logfont);

  ~RealizedFont();

  const FontMetrics& metrics() const { return metrics_; }
  // The glyph of a 1252 byte.
  const Glyph& glyph(unsigned char code) const { return glyphs_[code]; }
  int advance(unsigned char code) const { return glyphs_[code].advance; }

  // The glyph of the character that begins at `at` in `text`, and its
  // length in bytes: one under Windows-1252 (`utf8` false), one to four
  // under UTF-8 (platform/kernel/code_page.h). Safe to call from any thread.
  const Glyph& CharGlyph(std::string_view text, std::size_t at, std::size_t& length, bool utf8) const {
    const auto byte = static_cast<unsigned char>(text[at]);
    length = 1;
    if (byte < 0x80 || !utf8) return glyphs_[byte];
    return WideGlyph(text, at, length);
  }
  // Sum of advances of the characters of `len` bytes of text in the
  // platform's code page. Text of one-byte characters stays in this loop.
  int Width(const char* text, int len) const {
    int width = 0;
    for (int i = 0; i < len; ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80 && PlatformCodePage() == CodePage::Utf8) return WideWidth(text, len, i, width);
      width += glyphs_[byte].advance;
    }
    return width;
  }

 private:
  struct Beyond1252;

  // Width's rest from the first byte above 0x7F on, under UTF-8.
  int WideWidth(const char* text, int len, int at, int width) const;
  const Glyph& WideGlyph(std::string_view text, std::size_t at, std::size_t& length) const;
  const Glyph& GlyphBeyond1252(char32_t code) const;

  LOGFONT logfont_;
  FontMetrics metrics_;
  std::array<Glyph, 256> glyphs_;
  // The characters beyond the 1252 set drawn so far; made on first need.
  mutable std::unique_ptr<Beyond1252> beyond_;
};

}  // namespace gdi
