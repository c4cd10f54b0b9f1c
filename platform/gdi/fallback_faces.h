// Faces for characters a font lacks: under the UTF-8 code page a text may
// hold any character, and the period's faces (DejaVu, the misc bitmap
// cells) have no Japanese, say, or emoji. fontconfig is asked for a face
// that has the character, near the font's own family and style; each face
// found serves every later character it has, so a Japanese text asks once.
// Nothing here runs before a character needs it.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace gdi {

struct FallbackFace {
  FT_Face face = nullptr;  // nullptr: no installed face has the character
  bool embolden = false;   // bold was asked for and the face is not
};

// A face that has `code`, for a font of `family` in that style. Color
// bitmap faces (a color emoji font) are passed over: glyphs here are
// monochrome outlines or bitmaps. Not thread-safe: callers hold the lock
// of the realized fonts.
FallbackFace FallbackFaceFor(char32_t code, const std::string& family, bool bold, bool italic);

}  // namespace gdi
