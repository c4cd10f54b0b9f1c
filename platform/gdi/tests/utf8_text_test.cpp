// Text in UTF-8: every character drawn by the font or by a fallback face
// (Greek, Cyrillic, Japanese, an emoji), measured by character, and the
// same bytes as before under Windows-1252.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/font_matching.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png_writer.h"
#include "platform/gdi/realized_font.h"
#include "platform/gdi/realized_font_memo.h"
#include "platform/gdi/tests/canvas.h"
#include "platform/testing/scoped_code_page.h"

namespace {

// Black is what the tests set as text colour, and it differs from the canvas fill 0x123456, so
// pixels no text has touched are not counted as ink.
constexpr std::uint32_t kInk = 0x000000;

// With a null `face` the other numbers are not used, because Make then creates no font.
struct FontCase {
  const char* name;
  int height;
  int width;
  int weight;
  BYTE pitch;
  const char* face;  // nullptr: the System font
};

const FontCase kFonts[] = {
    {"system", 0, 0, 0, 0, nullptr},
    {"helv13", 13, 0, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "Helv"},
    {"helv17bold", -17, 0, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "Helv"},
    {"fixed6x10", 10, 6, FW_NORMAL, FIXED_PITCH, "Fixed"},
};

// Returns 0 for the System case. Callers test for 0 before SelectObject and DeleteObject, which
// leaves the context on its default font. A nonzero handle belongs to the caller, who deletes it.
HFONT Make(const FontCase& f) {
  return f.face ? CreateFont(f.height, f.width, 0, 0, f.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, f.pitch, f.face) : 0;
}

// The ink of `text` drawn alone: rows of '0' and '1' over a fixed canvas.
std::string InkOf(HFONT font, const std::string& text) {
  // The same canvas size and text origin on each call make two results comparable as plain
  // strings: equal strings mean the same ink in the same places.
  Canvas c(96, 40);
  if (font) SelectObject(c.dc, font);
  // Keeps the cell background unpainted, so the string depends on the glyph shapes alone.
  SetBkMode(c.dc, TRANSPARENT);
  SetTextColor(c.dc, RGB(0, 0, 0));
  TextOut(c.dc, 4, 4, text.data(), static_cast<int>(text.size()));
  std::string ink;
  // Row by row, so pixel (x, y) lands at index y * 96 + x; the text origin (4, 4) is index 388.
  for (int y = 0; y < c.surface.height; ++y)
    for (int x = 0; x < c.surface.width; ++x) ink += c.At(x, y) == kInk ? '1' : '0';
  return ink;
}

struct Sample {
  const char* what;
  std::string utf8;
};

// Characters of two, three and four bytes, none of them in Windows-1252, so the 256 glyphs of a
// realized font cannot supply them.
const Sample kSamples[] = {
    {"Greek omega", "\xCE\xA9"},          {"Greek gamma", "\xCE\xB3"},
    {"Cyrillic Zhe", "\xD0\x96"},         {"Cyrillic ya", "\xD1\x8F"},
    {"kanji to", "\xE6\x9D\xB1"},         {"kanji kyo", "\xE4\xBA\xAC"},
    {"hiragana de", "\xE3\x81\xA7"},      {"katakana ka", "\xE3\x82\xAB"},
    {"birthday cake", "\xF0\x9F\x8E\x82"}, {"smiling face", "\xF0\x9F\x98\x80"},
};

// A noncharacter: no font has it, so it shows the missing glyph.
const std::string kNoCharacter = "\xEF\xB7\x90";

TEST(Utf8Text, EveryScriptIsDrawnNotTheMissingGlyphNotNothing) {
  ScopedCodePage page(CodePage::Utf8);
  for (const FontCase& f : kFonts) {
    HFONT font = Make(f);
    // Both reference pictures are drawn anew for each font, since each font may have its own
    // missing glyph and question mark.
    const std::string missing = InkOf(font, kNoCharacter);
    const std::string question = InkOf(font, "?");
    std::vector<std::string> seen;
    for (const Sample& s : kSamples) {
      const std::string ink = InkOf(font, s.utf8);
      EXPECT_NE(ink.find('1'), std::string::npos) << f.name << ": " << s.what << " drew nothing";
      EXPECT_NE(ink, missing) << f.name << ": " << s.what << " drew the missing glyph";
      EXPECT_NE(ink, question) << f.name << ": " << s.what << " drew a question mark";
      // Compares each sample with those before it, 45 pairs a font. This catches a substitute
      // shape that is neither of the two references but is shared by several characters.
      for (const std::string& other : seen) EXPECT_NE(ink, other) << f.name << ": " << s.what << " drew the same as another";
      seen.push_back(ink);
    }
    if (font) DeleteObject(font);
  }
}

TEST(Utf8Text, TheLineOfAllScriptsLooksRight) {
  // Saved for a person to look at: build/platform/gdi/tests/utf8_text.png.
  ScopedCodePage page(CodePage::Utf8);
  const std::string lines[] = {
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",  // Ωμέγα Привет
      "\xE6\x9D\xB1\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0 \xF0\x9F\x8E\x82 birthday",    // 東京で会議 🎂
      "Caf\xC3\xA9 5\xE2\x82\xAC and Caf\xE9 5\x80",  // UTF-8, then stray 1252 bytes
  };
  // Four fonts of three lines make 12 rows, 20 pixels apart from y = 2. The last starts at 222,
  // which leaves room below it in the 288 rows.
  Canvas c(300, 24 * 4 * 3);
  RECT all{0, 0, c.surface.width, c.surface.height};
  // White paper makes the saved picture readable and adds nothing to the count of black pixels
  // below.
  FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(c.dc, TRANSPARENT);
  int y = 2;
  for (const FontCase& f : kFonts) {
    HFONT font = Make(f);
    if (font) SelectObject(c.dc, font);
    for (const std::string& line : lines) {
      TextOut(c.dc, 4, y, line.data(), static_cast<int>(line.size()));
      y += 20;
    }
    // A font must not be deleted while a context has it selected, so the System font goes back in
    // first.
    SelectObject(c.dc, GetStockObject(SYSTEM_FONT));
    if (font) DeleteObject(font);
  }
  EXPECT_TRUE(WritePng(c.surface, "utf8_text.png"));
  // A loose floor, about 167 black pixels a line, which does not depend on exact glyph shapes.
  EXPECT_GT(c.Count(kInk), 2000);
}

TEST(Utf8Text, ExtentsCountEachCharacterOnce) {
  ScopedCodePage page(CodePage::Utf8);
  Canvas c(10, 10);
  struct Case {
    std::string text;
    std::vector<std::string> characters;
  };
  // The literal before "b" is split because a hex escape takes as many hex digits as follow, and
  // would swallow the b. In the last case \xE9 opens a three-byte UTF-8 sequence that never
  // completes, so it has to count as one character by itself.
  const Case cases[] = {
      {"\xE6\x9D\xB1\xE4\xBA\xAC", {"\xE6\x9D\xB1", "\xE4\xBA\xAC"}},
      {"a\xCE\xA9" "b", {"a", "\xCE\xA9", "b"}},
      {"\xF0\x9F\x8E\x82!", {"\xF0\x9F\x8E\x82", "!"}},
      {"Caf\xE9", {"C", "a", "f", "\xE9"}},
  };
  for (const Case& k : cases) {
    int sum = 0;
    // Each character is measured alone. A sum equal to the width of the whole text shows that no
    // byte was counted twice or skipped.
    for (const std::string& ch : k.characters) sum += LOWORD(GetTextExtent(c.dc, ch.data(), static_cast<int>(ch.size())));
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, k.text.data(), static_cast<int>(k.text.size()))), sum) << k.text;
  }
  // A kanji is one wide glyph, not three narrow ones.
  const std::string to = "\xE6\x9D\xB1";
  SIZE size{};
  // The count is in bytes, so 3 covers one kanji.
  GetTextExtentPoint(c.dc, to.data(), 3, &size);
  TEXTMETRIC tm{};
  GetTextMetrics(c.dc, &tm);
  EXPECT_GT(size.cx, tm.tmAveCharWidth);
  EXPECT_LE(size.cx, 2 * tm.tmHeight);
}

TEST(Utf8Text, UnderWindows1252EveryByteIsACharacterAsBefore) {
  Canvas c(10, 10);
  const std::string omega = "\xCE\xA9";  // Î and © in 1252
  // Declared outside the block because the UTF-8 measurement in the next block is compared with
  // it.
  int wide = 0;
  {
    ScopedCodePage page(CodePage::Windows1252);
    const int bytes = LOWORD(GetTextExtent(c.dc, "\xCE", 1)) + LOWORD(GetTextExtent(c.dc, "\xA9", 1));
    EXPECT_EQ(LOWORD(GetTextExtent(c.dc, omega.data(), 2)), bytes);
    wide = bytes;
  }
  {
    ScopedCodePage page(CodePage::Utf8);
    EXPECT_NE(LOWORD(GetTextExtent(c.dc, omega.data(), 2)), wide);
  }
  // é as a 1252 byte and as UTF-8 draws the same letter under each.
  std::string period, utf8;
  {
    ScopedCodePage page(CodePage::Windows1252);
    period = InkOf(0, "Caf\xE9 \x80");
  }
  {
    ScopedCodePage page(CodePage::Utf8);
    utf8 = InkOf(0, "Caf\xC3\xA9 \xE2\x82\xAC");
    // \xE9 is followed by a space, not a continuation byte, and \x80 is a continuation byte with
    // no lead, so neither forms a UTF-8 character.
    EXPECT_EQ(InkOf(0, "Caf\xE9 \x80"), period);  // stray bytes read as 1252
  }
  EXPECT_EQ(utf8, period);
}

TEST(Utf8Text, ExtTextOutAdvancesAreOneAByte) {
  ScopedCodePage page(CodePage::Utf8);
  // Two kanji with advances given per byte: the second starts at the sum
  // of the first's three.
  const std::string text = "\xE6\x9D\xB1\xE6\x9D\xB1";
  // The first kanji's bytes add up to 10 + 10 + 10 = 30, which is where the second canvas places
  // its second kanji. The zeros belong to the last character, after which nothing is drawn.
  const int spaced[] = {10, 10, 10, 0, 0, 0};
  Canvas a(120, 30), b(120, 30);
  SetBkMode(a.dc, TRANSPARENT);
  SetBkMode(b.dc, TRANSPARENT);
  ExtTextOut(a.dc, 0, 0, 0, nullptr, text.data(), 6, spaced);
  ExtTextOut(b.dc, 0, 0, 0, nullptr, text.data(), 3, nullptr);
  ExtTextOut(b.dc, 30, 0, 0, nullptr, text.data(), 3, nullptr);
  EXPECT_EQ(a.surface.pixels, b.surface.pixels);
}

TEST(Utf8Text, AMnemonicUnderlinesTheWholeCharacter) {
  ScopedCodePage page(CodePage::Utf8);
  const std::string marked = "&\xE6\x9D\xB1x";
  const std::string plain = "\xE6\x9D\xB1";
  Canvas c(100, 30);
  SetBkMode(c.dc, TRANSPARENT);
  RECT r{0, 0, 100, 30};
  DrawText(c.dc, marked.data(), static_cast<int>(marked.size()), &r, DT_SINGLELINE);
  TEXTMETRIC tm{};
  GetTextMetrics(c.dc, &tm);
  const int width = LOWORD(GetTextExtent(c.dc, plain.data(), 3));
  // Without a vertical alignment flag the line starts at the top of the rectangle, so the baseline
  // is at tmAscent and this row lies just under it.
  const int row = tm.tmAscent + 1;
  int underlined = 0;
  for (int x = 0; x < 100; ++x) underlined += c.At(x, row) == kInk;
  // At least, not exactly, since any glyph ink reaching this row is counted too.
  EXPECT_GE(underlined, width);
  // The kanji starts at x = 0 because the & takes no room, so width - 1 is its last column. An
  // underline sized for one byte of the three would stop short of it.
  EXPECT_EQ(c.At(width - 1, row), kInk);
}

TEST(Utf8Text, AFontReadBackFromItsMemoDrawsEveryCharacterTheSame) {
  ScopedCodePage page(CodePage::Utf8);
  // A writable array, since mkdtemp puts the name it chose over the six X's.
  char templ[] = "/tmp/utf8-font-memo-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  const std::string folder = std::string(templ) + "/fonts";
  gdi::SetRealizedFontMemoFolder(folder);
  LOGFONT lf{};
  lf.lfHeight = 13;
  lf.lfWeight = FW_NORMAL;
  std::strcpy(lf.lfFaceName, "Helv");
  std::string drawn;
  std::size_t length = 0;
  for (const Sample& s : kSamples) {
    const gdi::RealizedFont rendered(lf);  // renders, and writes the memo
    const gdi::RealizedFont recalled(lf);  // read back: no face opened
    const gdi::Glyph& a = rendered.CharGlyph(s.utf8, 0, length, true);
    // `length` comes back as the bytes the character took: 2 for omega, 3 for a kanji, 4 for the
    // cake.
    EXPECT_EQ(length, s.utf8.size()) << s.what;
    const gdi::Glyph& b = recalled.CharGlyph(s.utf8, 0, length, true);
    EXPECT_EQ(a.ink, b.ink) << s.what;
    EXPECT_EQ(a.advance, b.advance) << s.what;
    // Guards the comparisons above, which two empty glyphs would also pass.
    EXPECT_FALSE(a.ink.empty()) << s.what;
    // The 1252 set the memo holds is the same under either code page.
    EXPECT_EQ(rendered.glyph('A').ink, recalled.glyph('A').ink);
  }
  // The setting is global to the process, so it is turned off before the folder goes and later
  // tests do not use it.
  gdi::SetRealizedFontMemoFolder("");
  // rmdir removes empty folders only, so the memo files go first, then the inner folder, then the
  // outer one.
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') unlink((folder + "/" + e->d_name).c_str());
    closedir(d);
  }
  rmdir(folder.c_str());
  rmdir(templ);
}

}  // namespace
