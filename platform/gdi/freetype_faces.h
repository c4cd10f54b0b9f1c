// FreeType faces, each opened once per process and kept for its lifetime.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace gdi {

// The face at `path` (face number `index`), or nullptr when it cannot be
// opened. The same face object is returned for the same file every time.
FT_Face OpenFace(const std::string& path, int index);

}  // namespace gdi
