// Which font file serves a LOGFONT, and at what size.
//
// Fixed-pitch requests (FIXED_PITCH, the FF_MODERN family, or a face such as
// "Courier" or "Fixed") are served by the misc bitmap fonts of xfonts-base,
// opened by path because Debian's fontconfig hides bitmap fonts; the cell
// nearest the requested height and width is taken (height 10, width 6 gives
// the 6 x 10 font). Sizes no bitmap font fits fall back to DejaVu Sans Mono.
// Everything else is an outline face matched through fontconfig; the classic
// face names map to the DejaVu families, and "System" to DejaVu Sans
// Condensed Bold.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace gdi {

struct FontSource {
  std::string path;
  int index = 0;
  bool bitmap = false;        // a fixed-size bitmap face, used at its own size
  bool syntheticBold = false; // heavier than the file: draw each glyph twice, 1 px apart
  bool fixedPitch = false;
  std::string family;         // what the face is called, for GetTextFace
};

FontSource ChooseFontSource(const LOGFONT& logfont);

// Where the misc bitmap fonts live; tests and diagnostics print it.
extern const char* const kBitmapFontDirectory;

}  // namespace gdi
