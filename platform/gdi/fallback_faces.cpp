/*
 * Finds a face for a character and remembers the answer per family, bold and italic, so fontconfig
 * is asked at most once for a character in a style. FallbackFaceFor tries the faces already found
 * for the style, then the characters known to be missing, and only then calls Ask, whose result is
 * recorded in one of those two collections. The faces come from OpenFace and are not freed here,
 * and the shared map has no lock of its own.
 */
#include "platform/gdi/fallback_faces.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/gdi/freetype_faces.h"

namespace gdi {
namespace {

struct Found {
  FT_Face face;
  bool embolden;
};

// The faces found so far for a style, and the characters none has.
struct StyleFallbacks {
  std::vector<Found> faces;
  std::set<char32_t> missing;
};

using StyleKey = std::tuple<std::string, bool, bool>;

std::map<StyleKey, StyleFallbacks>& Fallbacks() {
  // Never torn down, as the faces they name (freetype_faces.h).
  static auto& fallbacks = *new std::map<StyleKey, StyleFallbacks>;
  return fallbacks;
}

// fontconfig's best face for the character near `family`: the character
// set counts before the family in its matching, so a face that has it wins
// when one is installed.
std::optional<Found> Ask(char32_t code, const std::string& family, bool bold, bool italic) {
  // Runs on the first call only: if FcInit fails, it is not tried again and Ask finds nothing from
  // then on.
  static const bool ready = FcInit() == FcTrue;
  if (!ready) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_COLOR, FcFalse);
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  std::optional<Found> found;
  if (match) {
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    FcBool color = FcFalse;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetBool(match, FC_COLOR, 0, &color);
    // fontconfig returns its nearest match even if that lacks the character or is a color face, so
    // both are checked.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, code) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && !color) {
      // `file` points into `match`, so the face is opened before the pattern is destroyed.
      FT_Face face = OpenFace(reinterpret_cast<const char*>(file), index);
      // The face's own character map must have the character as well. A bold request answered by a
      // regular face sets `embolden`; a demibold one does not.
      if (face && FT_Get_Char_Index(face, code) != 0) found = Found{face, bold && weight < FC_WEIGHT_DEMIBOLD};
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

FallbackFace FallbackFaceFor(char32_t code, const std::string& family, bool bold, bool italic) {
  StyleFallbacks& style = Fallbacks()[StyleKey{family, bold, italic}];
  for (const Found& found : style.faces)
    if (FT_Get_Char_Index(found.face, code) != 0) return FallbackFace{found.face, found.embolden};
  if (style.missing.count(code)) return FallbackFace{};
  if (std::optional<Found> found = Ask(code, family, bold, italic)) {
    style.faces.push_back(*found);
    return FallbackFace{found->face, found->embolden};
  }
  // A miss is kept for the life of the process, so a font installed later is not noticed for this
  // character and style.
  style.missing.insert(code);
  return FallbackFace{};
}

}  // namespace gdi
