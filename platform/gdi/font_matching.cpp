/*
 * Turns a logical font request into the file, face index and drawing flags that serve it. The
 * request is first sorted into a Kind and a bold wish, which steer the rest. Fixed requests try
 * the bitmap cells found on disk; other requests, and fixed ones with no close cell, take the
 * outline path. That path looks in the memo first and turns to fontconfig only on a miss, then
 * stores the answer.
 */
#include "platform/gdi/font_matching.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <cstring>
#include <strings.h>

#include "platform/gdi/font_choice_memo.h"
#include "platform/gdi/gdi_constants.h"

namespace gdi {

const char* const kBitmapFontDirectory = "/usr/share/fonts/X11/misc";

namespace {

// The numeric values go into the memo keys through RequestKey, so reordering them would make keys
// kept from earlier runs stand for other kinds.
enum class Kind { Sans, Serif, Fixed, System, Other };

struct Alias {
  const char* face;
  Kind kind;
};

constexpr Alias kAliases[] = {
    {"System", Kind::System},      {"Helv", Kind::Sans},         {"Helvetica", Kind::Sans},
    {"MS Sans Serif", Kind::Sans}, {"Arial", Kind::Sans},        {"Sans", Kind::Sans},
    {"Sans Serif", Kind::Sans},    {"Tms Rmn", Kind::Serif},     {"Times", Kind::Serif},
    {"Times New Roman", Kind::Serif}, {"MS Serif", Kind::Serif}, {"Serif", Kind::Serif},
    {"Courier", Kind::Fixed},      {"Courier New", Kind::Fixed}, {"Fixed", Kind::Fixed},
    {"Terminal", Kind::Fixed},     {"Monospace", Kind::Fixed},   {"Mono", Kind::Fixed},
};

// The misc bitmap fonts, by cell; `bold` names the heavier cut if there is one.
struct BitmapCell {
  int width;
  int height;
  const char* regular;
  const char* bold;
};

constexpr BitmapCell kBitmapCells[] = {
    {5, 7, "5x7", nullptr},     {5, 8, "5x8", nullptr},      {6, 9, "6x9", nullptr},
    {6, 10, "6x10", nullptr},   {6, 12, "6x12", nullptr},    {6, 13, "6x13", "6x13B"},
    {7, 13, "7x13", "7x13B"},   {8, 13, "8x13", "8x13B"},    {7, 14, "7x14", "7x14B"},
    {9, 15, "9x15", "9x15B"},   {8, 16, "8x16", nullptr},    {9, 18, "9x18", "9x18B"},
    {10, 20, "10x20", nullptr}, {12, 24, "12x24", nullptr},
};

constexpr int kDefaultFixedHeight = 10;

// The pitch bits win over the name, so Arial with FIXED_PITCH is Fixed. A name then wins over the
// family bits: an unlisted one is Other even with FF_MODERN, and those bits decide only when the
// name is empty.
Kind KindOf(const LOGFONT& lf) {
  if ((lf.lfPitchAndFamily & 0x0F) == FIXED_PITCH) return Kind::Fixed;
  if (lf.lfFaceName[0] != '\0') {
    for (const Alias& alias : kAliases) {
      if (strncasecmp(alias.face, lf.lfFaceName, LF_FACESIZE) == 0) return alias.kind;
    }
    return Kind::Other;
  }
  switch (lf.lfPitchAndFamily & 0xF0) {
    case FF_ROMAN: return Kind::Serif;
    case FF_MODERN: return Kind::Fixed;
    default: return Kind::Sans;
  }
}

bool WantsBold(const LOGFONT& lf, Kind kind) {
  // With no weight given only System is bold; an explicit weight counts for System too, so
  // FW_NORMAL makes it regular.
  if (lf.lfWeight == FW_DONTCARE) return kind == Kind::System;
  return lf.lfWeight >= FW_SEMIBOLD;
}

std::string BitmapPath(const char* name) {
  return std::string(kBitmapFontDirectory) + "/" + name + ".pcf.gz";
}

// The bitmap cell nearest the request, if one is near enough.
std::optional<FontSource> ChooseBitmap(const LOGFONT& lf, bool bold) {
  const int height = lf.lfHeight == 0 ? kDefaultFixedHeight : std::abs(lf.lfHeight);
  const int width = std::abs(lf.lfWidth);
  const BitmapCell* best = nullptr;
  int bestScore = 0;
  for (const BitmapCell& cell : kBitmapCells) {
    if (!std::filesystem::exists(BitmapPath(cell.regular))) continue;
    // Height matters most; a cell taller than asked is worse than a shorter one.
    int score = std::abs(cell.height - height) * 4 + (cell.height > height ? 2 : 0);
    // Without a width the cell is held to a 3:5 shape. For height 11 and width 0, 6x10 scores 4 +
    // 3 = 7 and 6x12 scores 4 + 2 + 3 = 9, so 6x10 wins.
    score += width ? std::abs(cell.width - width) * 2 : std::abs(cell.width * 5 - height * 3);
    if (!best || score < bestScore) {
      best = &cell;
      bestScore = score;
    }
  }
  // Tested on the winner alone: with 12x24 installed, height 26 still takes it, while 27 gives
  // nothing and the caller goes on to an outline face.
  if (!best || std::abs(best->height - height) > 2) return std::nullopt;
  FontSource source;
  source.bitmap = true;
  source.fixedPitch = true;
  source.family = "Fixed";
  const bool haveBold = bold && best->bold && std::filesystem::exists(BitmapPath(best->bold));
  source.path = BitmapPath(haveBold ? best->bold : best->regular);
  source.syntheticBold = bold && !haveBold;
  return source;
}

std::string FamilyFor(Kind kind, const LOGFONT& lf) {
  switch (kind) {
    case Kind::System:
    case Kind::Sans: return "DejaVu Sans";
    case Kind::Serif: return "DejaVu Serif";
    case Kind::Fixed: return "DejaVu Sans Mono";
    case Kind::Other: return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  }
  return "DejaVu Sans";
}

// Everything fontconfig is asked for an outline face, as one memo key.
std::string RequestKey(const std::string& family, Kind kind, bool bold, bool italic) {
  // Kind is in the key since System and Sans share a family but ask for different widths; size is
  // left out because the outline query never uses it. Upright bold Arial gives 0|bold|roman|DejaVu
  // Sans. A new pattern property that varies by request belongs here too, or a remembered answer
  // would serve the wrong one.
  return std::to_string(static_cast<int>(kind)) + (bold ? "|bold" : "|regular") + (italic ? "|italic|" : "|roman|") +
         family;
}

FontSource ChooseOutline(const LOGFONT& lf, Kind kind, bool bold) {
  const std::string family = FamilyFor(kind, lf);
  const std::string request = RequestKey(family, kind, bold, lf.lfItalic != 0);
  if (std::optional<FontSource> known = RecallFontChoice(request)) return *known;

  // Runs once per process, at the first memo miss; a failure is kept, and later misses then return
  // a source with an empty path.
  static const bool ready = FcInit() == FcTrue;
  FontSource source;
  source.fixedPitch = kind == Kind::Fixed;
  if (!ready) return source;

  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  if (kind == Kind::System) FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_SEMICONDENSED);
  if (kind == Kind::Fixed) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* matchedFamily = nullptr;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      // The string belongs to match, so it is copied before FcPatternDestroy frees it.
      source.path = reinterpret_cast<const char*>(file);
    }
    if (FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch) {
      source.family = reinterpret_cast<const char*>(matchedFamily);
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    source.index = index;
    source.syntheticBold = bold && weight < FC_WEIGHT_DEMIBOLD;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // Without a match the path is empty and the memo ignores the call, so the lookup is tried again
  // next time.
  RememberFontChoice(request, source);
  return source;
}

}  // namespace

FontSource ChooseFontSource(const LOGFONT& lf) {
  const Kind kind = KindOf(lf);
  const bool bold = WantsBold(lf, kind);
  if (kind == Kind::Fixed) {
    if (std::optional<FontSource> bitmap = ChooseBitmap(lf, bold)) return *bitmap;
  }
  return ChooseOutline(lf, kind, bold);
}

}  // namespace gdi
