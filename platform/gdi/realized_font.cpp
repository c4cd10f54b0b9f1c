#include "platform/gdi/realized_font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/kernel/code_page.h"
#include "platform/kernel/codepage1252.h"
#include "platform/gdi/fallback_faces.h"
#include "platform/gdi/font_matching.h"
#include "platform/gdi/freetype_faces.h"
#include "platform/gdi/gdi_constants.h"
#include "platform/gdi/realized_font_memo.h"
#include "platform/gdi/stock_fonts.h"

namespace gdi {
namespace {

constexpr int kDefaultCellHeight = 16;
// Every glyph of the set is rendered up front; a cap keeps an absurd
// request (lfHeight 30000) from taking gigabytes and minutes.
constexpr int kMaxPixelSize = 200;
// Outline glyphs go through FreeType's auto-hinter: in monochrome at 11-13
// pixels DejaVu's own instructions join the dot of "i" to its stem, which
// makes "Quillet" read "Qulllet". Bitmap faces are used as they are.
constexpr FT_Int32 kOutlineLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT;
constexpr FT_Int32 kBitmapLoadFlags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;

int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

int RoundPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

// Mean advance of A-Z and a-z, rounded: what dialog units are built on.
int AverageWidth(FT_Face face) {
  int sum = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    for (char ch : {c, static_cast<char>(c + 32)}) {
      if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_TARGET_MONO | FT_LOAD_FORCE_AUTOHINT) == 0) {
        sum += RoundPixels(face->glyph->advance.x);
      }
    }
  }
  return (sum + 26) / 52;
}

struct CellSize {
  int ascent = 0;
  int descent = 0;
};

CellSize SizeCell(FT_Face face) {
  return CellSize{CeilPixels(face->size->metrics.ascender),
                  CeilPixels(-face->size->metrics.descender)};
}

// Sets the largest em whose hinted cell fits `cellHeight`; returns the em.
int FitEmToCell(FT_Face face, int cellHeight) {
  for (int em = cellHeight; em > 1; --em) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    const CellSize cell = SizeCell(face);
    if (cell.ascent + cell.descent <= cellHeight) return em;
  }
  FT_Set_Pixel_Sizes(face, 0, 1);
  return 1;
}

// Narrows or widens the em horizontally until the average width is as
// close as it gets to `wanted`.
FT_UInt FitWidth(FT_Face face, int em, int wanted) {
  const int natural = std::max(1, AverageWidth(face));
  const int estimate = std::max(1, static_cast<int>(std::lround(double(em) * wanted / natural)));
  int best = estimate;
  int bestError = -1;
  for (int x = std::max(1, estimate - 2); x <= estimate + 2; ++x) {
    FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(x), static_cast<FT_UInt>(em));
    const int error = std::abs(AverageWidth(face) - wanted);
    if (bestError < 0 || error < bestError) {
      best = x;
      bestError = error;
    }
  }
  FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(best), static_cast<FT_UInt>(em));
  return static_cast<FT_UInt>(best);
}

// How a face is sized for a LOGFONT, kept to set again before a later
// glyph: a face is shared by every size made of its file.
struct FaceSize {
  bool strike = false;   // a bitmap face at its own size
  FT_UInt x = 0;         // FT_Set_Pixel_Sizes: 0 for as wide as high
  FT_UInt y = 0;
  int em = 0;
  int extraLeading = 0;  // rows of a cell taller than the face
};

int RequestedHeight(const LOGFONT& logfont) {
  return std::clamp<int>(logfont.lfHeight == 0 ? kDefaultCellHeight : logfont.lfHeight, -kMaxPixelSize,
                         kMaxPixelSize);
}

FaceSize SizeFace(FT_Face face, const FontSource& source, const LOGFONT& logfont) {
  FaceSize size;
  const int requested = RequestedHeight(logfont);
  if (source.bitmap || !FT_IS_SCALABLE(face)) {
    FT_Select_Size(face, 0);
    size.strike = true;
    size.em = static_cast<int>(face->size->metrics.y_ppem);
    return size;
  }
  if (requested > 0) {
    size.em = FitEmToCell(face, requested);
    const CellSize cell = SizeCell(face);
    size.extraLeading = requested - (cell.ascent + cell.descent);
  } else {
    size.em = -requested;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size.em));
  }
  size.y = static_cast<FT_UInt>(size.em);
  if (logfont.lfWidth > 0) size.x = FitWidth(face, size.em, std::min<int>(logfont.lfWidth, kMaxPixelSize));
  return size;
}

void ApplySize(FT_Face face, const FaceSize& size) {
  if (size.strike) FT_Select_Size(face, 0);
  else FT_Set_Pixel_Sizes(face, size.x, size.y);
}

FT_Int32 LoadFlags(FT_Face face) { return FT_IS_SCALABLE(face) ? kOutlineLoadFlags : kBitmapLoadFlags; }

// Realizations and glyphs made later share FreeType's faces: one at a time.
std::mutex& FontMutex() {
  static auto& mutex = *new std::mutex;
  return mutex;
}

// `embolden` draws the glyph twice, one pixel apart; `widen` gives the
// glyph that extra pixel of advance (outline faces). Bitmap cells keep their
// width: their glyphs leave the right column free, and a fixed cell must
// stay exact.
Glyph CopyGlyph(FT_GlyphSlot slot, bool embolden, bool widen) {
  const FT_Bitmap& bitmap = slot->bitmap;
  Glyph glyph;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.width = static_cast<int>(bitmap.width) + (embolden && bitmap.width > 0 ? 1 : 0);
  glyph.advance = RoundPixels(slot->advance.x) + (embolden && widen ? 1 : 0);
  glyph.ink.assign(static_cast<std::size_t>(glyph.rows) * glyph.width, 0);
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < glyph.rows; ++y) {
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < static_cast<int>(bitmap.width); ++x) {
      const bool on = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                              : row[x] >= 128;
      if (!on) continue;
      glyph.ink[static_cast<std::size_t>(y) * glyph.width + x] = 1;
      if (embolden) glyph.ink[static_cast<std::size_t>(y) * glyph.width + x + 1] = 1;
    }
  }
  return glyph;
}

}  // namespace

std::string RealizedFontKey(const LOGFONT& logfont) {
  LOGFONT clean = logfont;
  const std::size_t length = strnlen(logfont.lfFaceName, LF_FACESIZE - 1);
  std::memset(clean.lfFaceName, 0, LF_FACESIZE);
  std::memcpy(clean.lfFaceName, logfont.lfFaceName, length);
  return std::string(reinterpret_cast<const char*>(&clean), sizeof clean);
}

void RealizeSystemFontEarly() { RealizedFont::For(SystemLogFont()); }

std::shared_ptr<const RealizedFont> RealizedFont::For(const LOGFONT& logfont) {
  // Never torn down: the start's font thread may still be filling it
  // while exit handlers run (system_font_thread.h).
  static auto& cache = *new std::map<std::string, std::shared_ptr<const RealizedFont>>;
  std::lock_guard lock(FontMutex());
  const std::string key = RealizedFontKey(logfont);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, std::make_shared<RealizedFont>(logfont)).first;
  return it->second;
}

RealizedFont::RealizedFont(const LOGFONT& logfont) : logfont_(logfont) {
  FontSource source = ChooseFontSource(logfont);
  // A program's later starts read the realization back instead of
  // rendering it again (realized_font_memo.h).
  const std::string identity = RealizedFontIdentity(logfont, source);
  if (std::optional<RealizedFontData> stored = RecallRealizedFont(identity)) {
    metrics_ = std::move(stored->metrics);
    glyphs_ = std::move(stored->glyphs);
    return;
  }
  FT_Face face = source.path.empty() ? nullptr : OpenFace(source.path, source.index);
  const bool asChosen = face != nullptr;
  if (!face) {
    // Without the requested file, the fixed stock font still gives text.
    source = ChooseFontSource(FixedStockLogFont());
    face = source.path.empty() ? nullptr : OpenFace(source.path, source.index);
  }

  FontMetrics& m = metrics_;
  m.italic = logfont.lfItalic != 0;
  m.underline = logfont.lfUnderline != 0;
  m.strikeOut = logfont.lfStrikeOut != 0;
  m.fixedPitch = source.fixedPitch;
  m.face = logfont.lfFaceName[0] ? std::string(logfont.lfFaceName, strnlen(logfont.lfFaceName, LF_FACESIZE))
                                 : source.family;
  const int requested = RequestedHeight(logfont);

  if (!face) {
    std::fprintf(stderr, "gdi: no font file available; text will not be drawn\n");
    m.height = std::abs(requested);
    m.ascent = m.height * 4 / 5;
    m.descent = m.height - m.ascent;
    for (Glyph& g : glyphs_) g.advance = std::max(1, m.height / 2);
    m.aveCharWidth = m.maxCharWidth = std::max(1, m.height / 2);
    return;
  }

  const FaceSize size = SizeFace(face, source, logfont);
  const int em = size.em;
  const int extraLeading = size.extraLeading;

  const CellSize cell = SizeCell(face);
  m.ascent = cell.ascent + extraLeading;  // a cell taller than the face: room above
  m.descent = cell.descent;
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - em);
  m.externalLeading = source.bitmap ? 0 : std::max(0, RoundPixels(face->size->metrics.height) - (cell.ascent + cell.descent));
  m.overhang = source.syntheticBold && FT_IS_SCALABLE(face) ? 1 : 0;
  m.weight = logfont.lfWeight != FW_DONTCARE ? logfont.lfWeight
             : (source.syntheticBold || (face->style_flags & FT_STYLE_FLAG_BOLD)) ? FW_BOLD
                                                                                  : FW_NORMAL;
  m.strikeAbove = std::max(1, cell.ascent * 3 / 10);

  for (int code = 0; code < 256; ++code) {
    const char32_t unicode = code < 0x20 ? 0 : UnicodeFrom1252(static_cast<unsigned char>(code));
    const FT_UInt index = unicode ? FT_Get_Char_Index(face, unicode) : 0;
    if (FT_Load_Glyph(face, index, LoadFlags(face)) != 0) continue;
    glyphs_[code] = CopyGlyph(face->glyph, source.syntheticBold, FT_IS_SCALABLE(face));
  }

  int sum = 0;
  for (int c = 'A'; c <= 'Z'; ++c) sum += glyphs_[c].advance + glyphs_[c + 32].advance;
  m.aveCharWidth = (sum + 26) / 52;
  for (int code = 0x20; code < 256; ++code) m.maxCharWidth = std::max(m.maxCharWidth, glyphs_[code].advance);
  if (asChosen) RememberRealizedFont(identity, metrics_, glyphs_);
}

RealizedFont::~RealizedFont() = default;

int RealizedFont::WideWidth(const char* text, int len, int at, int width) const {
  const std::string_view view(text, static_cast<std::size_t>(len));
  for (std::size_t i = static_cast<std::size_t>(at), length = 1; i < view.size(); i += length)
    width += CharGlyph(view, i, length, true).advance;
  return width;
}

// What the characters beyond the 1252 set are drawn with: the font's own
// face, sized as it was, and the glyphs made of it or of fallback faces.
struct RealizedFont::Beyond1252 {
  FontSource source;
  FT_Face face = nullptr;
  FaceSize size;
  std::unordered_map<char32_t, Glyph> glyphs;
};

const Glyph& RealizedFont::WideGlyph(std::string_view text, std::size_t at, std::size_t& length) const {
  const char32_t code = CharAt(text, at, length, CodePage::Utf8);
  // A byte that is no UTF-8 sequence is its 1252 character, as is a
  // character the set holds.
  if (length == 1) return glyphs_[static_cast<unsigned char>(text[at])];
  const int byte = Cp1252FromUnicode(code);
  if (byte >= 0x20) return glyphs_[byte];
  return GlyphBeyond1252(code);
}

const Glyph& RealizedFont::GlyphBeyond1252(char32_t code) const {
  std::lock_guard lock(FontMutex());
  if (!beyond_) {
    // A font read back from its memo has opened nothing yet.
    beyond_ = std::make_unique<Beyond1252>();
    beyond_->source = ChooseFontSource(logfont_);
    if (!beyond_->source.path.empty()) beyond_->face = OpenFace(beyond_->source.path, beyond_->source.index);
    if (beyond_->face) beyond_->size = SizeFace(beyond_->face, beyond_->source, logfont_);
  }
  Beyond1252& beyond = *beyond_;
  if (auto it = beyond.glyphs.find(code); it != beyond.glyphs.end()) return it->second;

  // The missing-glyph shape, unless a face has the character.
  Glyph glyph = glyphs_[0];
  FT_Face face = beyond.face;
  if (face) {
    const FT_UInt own = FT_Get_Char_Index(face, code);
    if (own != 0) {
      ApplySize(face, beyond.size);
      if (FT_Load_Glyph(face, own, LoadFlags(face)) == 0)
        glyph = CopyGlyph(face->glyph, beyond.source.syntheticBold, FT_IS_SCALABLE(face));
    } else {
      const bool bold = metrics_.weight >= FW_SEMIBOLD;
      const FallbackFace fallback = FallbackFaceFor(code, beyond.source.family, bold, metrics_.italic);
      if (fallback.face) {
        // The same em (and squeeze) as the font's own face.
        FT_Set_Pixel_Sizes(fallback.face, beyond.size.strike ? 0 : beyond.size.x,
                           static_cast<FT_UInt>(std::max(1, beyond.size.em)));
        const FT_UInt index = FT_Get_Char_Index(fallback.face, code);
        if (FT_Load_Glyph(fallback.face, index, LoadFlags(fallback.face)) == 0)
          glyph = CopyGlyph(fallback.face->glyph, fallback.embolden, FT_IS_SCALABLE(fallback.face));
      }
    }
  }
  return beyond.glyphs.emplace(code, std::move(glyph)).first->second;
}

}  // namespace gdi
