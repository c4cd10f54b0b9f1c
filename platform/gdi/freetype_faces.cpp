#include "platform/gdi/freetype_faces.h"

#include <zlib.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace gdi {
namespace {

// Upper bound for a decompressed font file; the misc bitmap fonts are
// a few hundred kilobytes.
constexpr std::size_t kMaxFontBytes = 64u << 20;

struct OpenedFace {
  FT_Face face = nullptr;
  std::unique_ptr<std::vector<unsigned char>> bytes;  // backing memory of a decompressed file
};

bool EndsWith(const std::string& s, const char* tail) {
  const std::string t(tail);
  return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// FreeType can read .gz files itself, but it decompresses from the start
// again for each backward seek: about 70 microseconds per glyph of the 6x10
// font. Decompressing once into memory makes each glyph a plain lookup.
std::unique_ptr<std::vector<unsigned char>> ReadGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (!file) return nullptr;
  auto bytes = std::make_unique<std::vector<unsigned char>>();
  unsigned char chunk[65536];
  int n = 0;
  while ((n = gzread(file, chunk, sizeof chunk)) > 0) {
    bytes->insert(bytes->end(), chunk, chunk + n);
    if (bytes->size() > kMaxFontBytes) break;
  }
  const bool ok = n == 0 && bytes->size() <= kMaxFontBytes;
  gzclose(file);
  return ok ? std::move(bytes) : nullptr;
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
      std::fprintf(stderr, "gdi: FreeType could not be initialised\n");
      return static_cast<FT_Library>(nullptr);
    }
    return lib;
  }();
  return library;
}

OpenedFace Open(FT_Library library, const std::string& path, int index) {
  OpenedFace opened;
  if (EndsWith(path, ".gz")) {
    opened.bytes = ReadGzip(path);
    if (opened.bytes &&
        FT_New_Memory_Face(library, opened.bytes->data(), static_cast<FT_Long>(opened.bytes->size()),
                           index, &opened.face) == 0) {
      return opened;
    }
    opened = OpenedFace{};
  } else if (FT_New_Face(library, path.c_str(), index, &opened.face) == 0) {
    return opened;
  }
  std::fprintf(stderr, "gdi: cannot open font %s\n", path.c_str());
  return OpenedFace{};
}

}  // namespace

FT_Face OpenFace(const std::string& path, int index) {
  // Never torn down: the start's font thread may still open a face while
  // exit handlers run (system_font_thread.h).
  static auto& faces = *new std::map<std::pair<std::string, int>, OpenedFace>;
  FT_Library library = Library();
  if (!library) return nullptr;
  const auto key = std::make_pair(path, index);
  auto it = faces.find(key);
  // A failure is remembered too: no retry on every call.
  if (it == faces.end()) it = faces.emplace(key, Open(library, path, index)).first;
  return it->second.face;
}

}  // namespace gdi
