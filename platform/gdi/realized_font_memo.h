// Realized fonts remembered between runs.
//
// Making a font real renders every glyph of the 1252 set through FreeType's
// auto-hinter: about 3 ms of CPU, the font file mapped (300-400 kB
// resident) and FreeType's own code and heap, for the same pixels run after
// run. A program may name a memo folder; each realized font is written
// there as one small file, and later runs read metrics and glyphs back
// without opening FreeType at all. A file is used only when its identity
// matches in full:
//   - the LOGFONT asked for and the source chosen for it (path, face index,
//     bitmap, synthetic bold, fixed pitch, family);
//   - the font file (device, inode, size, modification time);
//   - the FreeType library in use (its file, as the dynamic loader has it,
//     and the version it was built against) and this file's format.
// Anything else is a miss: the font is rendered and the file rewritten, so
// what a program draws is exactly what FreeType renders.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/gdi/font_matching.h"
#include "platform/gdi/realized_font.h"

namespace gdi {

struct RealizedFontData {
  FontMetrics metrics;
  std::array<Glyph, 256> glyphs;
};

// The folder to use from now on; empty turns remembering off (the default,
// so that tests render every font).
void SetRealizedFontMemoFolder(const std::string& folder);

// Where a program keeps it: $XDG_RUNTIME_DIR/platform-fonts, else
// /tmp/platform-fonts-<uid>. A folder or file of another user, or one
// others may write, is never used.
std::string DefaultRealizedFontMemoFolder();

// Everything a realization of `logfont` from `source` depends on, as one
// string; empty when it cannot be told (the file is missing) or no memo
// folder is set.
std::string RealizedFontIdentity(const LOGFONT& logfont, const FontSource& source);

// The stored realization with this identity, if there is one whole.
std::optional<RealizedFontData> RecallRealizedFont(const std::string& identity);

// Stores a realization (written under a fresh name and renamed). Failures
// are silent: it is a cache.
void RememberRealizedFont(const std::string& identity, const FontMetrics& metrics,
                          const std::array<Glyph, 256>& glyphs);

}  // namespace gdi
