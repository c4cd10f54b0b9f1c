#include "platform/gdi/freetype_faces.h"

#include <cstdio>
#include <map>
#include <utility>

namespace gdi {

FT_Face OpenFace(const std::string& path, int index) {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      std::fprintf(stderr, "gdi: FreeType could not be initialised\n");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  static std::map<std::pair<std::string, int>, FT_Face> faces;
  if (!library) return nullptr;
  const auto key = std::make_pair(path, index);
  if (auto it = faces.find(key); it != faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), index, &face) != 0) {
    std::fprintf(stderr, "gdi: cannot open font %s\n", path.c_str());
    face = nullptr;
  }
  faces.emplace(key, face);  // a failure is remembered too: no retry per call
  return face;
}

}  // namespace gdi
