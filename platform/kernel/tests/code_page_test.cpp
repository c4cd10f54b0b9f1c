/*
 * Checks how text is split into characters, converted and stepped through under two code pages,
 * UTF-8 and Windows-1252. One table of byte strings with their expected character boundaries
 * drives the functions for reading, counting and cutting, so all of them must agree on the same
 * list. Further tables cover decoding one character, converting whole strings both ways, and
 * choosing a page from a setting or the locale. The last two tests change the shared platform
 * page, which calls without a page argument use, so they save it first and put it back at the end.
 */
#include "platform/kernel/code_page.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing/scoped_env.h"

namespace {

// Makes text readable in failure messages: printable ASCII stays and any other byte becomes \x and
// two hex digits. The loop variable is unsigned so that bytes from 0x80 up compare and print as
// 128 to 255, not as negative numbers.
std::string Shown(const std::string& text) {
  std::string out;
  // Room for a backslash, an x, two digits and the closing NUL.
  char hex[5];
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out;
}

// The list has one more entry than the text has characters, so even empty text needs the single
// entry 0. It must be ascending, as the tests take the last entry for the size.
struct BoundaryCase {
  std::string text;
  CodePage page;
  std::vector<std::size_t> boundaries;  // every boundary, from 0 to the size
};

// Under UTF-8 a byte outside a well-formed sequence is a character of its own: the cut E6 9D gives
// 0, 1, 2, while E6 9D B1 is one step of 3. Some literals are split before a letter because a hex
// escape swallows every hex digit that follows it.
const BoundaryCase kBoundaryCases[] = {
    {"", CodePage::Utf8, {0}},
    {"abc", CodePage::Utf8, {0, 1, 2, 3}},
    {"\xCE\xA9\xCE\xBC", CodePage::Utf8, {0, 2, 4}},                      // Ωμ
    {"\xE6\x9D\xB1\xE4\xBA\xAC", CodePage::Utf8, {0, 3, 6}},              // 東京
    {"a\xF0\x9F\x8E\x82" "b", CodePage::Utf8, {0, 1, 5, 6}},              // a🎂b
    {"Caf\xE9", CodePage::Utf8, {0, 1, 2, 3, 4}},                         // Café in 1252
    {"\xE9t\xE9", CodePage::Utf8, {0, 1, 2, 3}},
    {"\xC3", CodePage::Utf8, {0, 1}},                                     // cut
    {"\xE6\x9D", CodePage::Utf8, {0, 1, 2}},                              // cut
    {"\xE6\x9D" "a", CodePage::Utf8, {0, 1, 2, 3}},                       // cut inside
    {"\xC0\xAE", CodePage::Utf8, {0, 1, 2}},                              // overlong '.'
    {"\xED\xA0\x80", CodePage::Utf8, {0, 1, 2, 3}},                       // a surrogate
    {"\xF4\x90\x80\x80", CodePage::Utf8, {0, 1, 2, 3, 4}},                // past U+10FFFF
    {"\x81\x82" "a", CodePage::Utf8, {0, 1, 2, 3}},                       // stray continuations
    {"\xE3\xE3\x81\x82", CodePage::Utf8, {0, 1, 4}},                      // a lead, then あ
    {"\xC3\xA9\xA9", CodePage::Utf8, {0, 2, 3}},                          // é and a stray byte
    {"\xF0\x9F\x8E\x82\x82", CodePage::Utf8, {0, 4, 5}},
    {"\xC3\xA9", CodePage::Windows1252, {0, 1, 2}},                       // two 1252 characters
    {"\xE6\x9D\xB1", CodePage::Windows1252, {0, 1, 2, 3}},
};

TEST(CodePage, BoundariesCountsAndCutsAgreeWithReadingForwards) {
  for (const BoundaryCase& c : kBoundaryCases) {
    SCOPED_TRACE("\"" + Shown(c.text) + (c.page == CodePage::Utf8 ? "\" utf-8" : "\" 1252"));
    std::vector<std::size_t> forwards{0};
    // The assignment both records the boundary and advances the walk, so the loop ends only if
    // each call moves forward.
    for (std::size_t at = 0; at < c.text.size();) forwards.push_back(at = NextCharBoundary(c.text, at, c.page));
    EXPECT_EQ(forwards, c.boundaries);

    std::vector<std::size_t> backwards{c.text.size()};
    // Each boundary goes in at the front, which keeps the list ascending. Stray bytes are the hard
    // part here: from the end of C3 A9 A9 the steps must be 3, 2, 0.
    for (std::size_t at = c.text.size(); at > 0;) backwards.insert(backwards.begin(), at = PreviousCharBoundary(c.text, at, c.page));
    EXPECT_EQ(backwards, c.boundaries);

    EXPECT_EQ(CharCount(c.text, c.page), c.boundaries.size() - 1);
    // Runs two counts past the number of characters, where the whole text is expected. For
    // boundaries 0, 2, 4 the counts 0 to 4 give 0, 2, 4, 4, 4.
    for (std::size_t count = 0; count < c.boundaries.size() + 2; ++count) {
      const std::size_t expected = c.boundaries[std::min(count, c.boundaries.size() - 1)];
      EXPECT_EQ(BytesOfChars(c.text, count, c.page), expected) << "first " << count << " characters";
    }
    // Goes one byte past the end: a cut there falls back to the size, but the offset itself is no
    // boundary.
    for (std::size_t at = 0; at <= c.text.size() + 1; ++at) {
      std::size_t before = 0;
      // Keeps the last boundary not beyond the offset; with 0, 3, 6 and offset 5 that is 3.
      for (std::size_t b : c.boundaries)
        if (b <= at) before = b;
      EXPECT_EQ(CharBoundaryAtOrBefore(c.text, at, c.page), before) << "cut at " << at;
      const bool boundary = at <= c.text.size() && before == at;
      EXPECT_EQ(IsCharBoundary(c.text, at, c.page), boundary) << "at " << at;
    }
  }
}

// A broken byte is read through 1252 even under the UTF-8 page, so 80 gives the euro sign. 81 has
// no character there and gives code 0, but its length is still 1 so that a reader can step over
// it.
TEST(CodePage, CharactersReadAsUnicodeWithBrokenBytesAsTheir1252Character) {
  struct Case {
    std::string text;
    CodePage page;
    char32_t code;
    std::size_t length;
  };
  const Case cases[] = {
      {"A", CodePage::Utf8, U'A', 1},
      {"\xCE\xA9", CodePage::Utf8, U'\u03A9', 2},
      {"\xE6\x9D\xB1", CodePage::Utf8, U'\u6771', 3},
      {"\xF0\x9F\x8E\x82", CodePage::Utf8, U'\U0001F382', 4},
      {"\xE9", CodePage::Utf8, U'\u00E9', 1},
      {"\x80", CodePage::Utf8, U'\u20AC', 1},
      {"\x81", CodePage::Utf8, 0, 1},
      {"\xC3\xA9", CodePage::Windows1252, U'\u00C3', 1},
      {"\x80", CodePage::Windows1252, U'\u20AC', 1},
  };
  for (const Case& c : cases) {
    // No case expects 0, so a call that leaves the length unset fails.
    std::size_t length = 0;
    EXPECT_EQ(CharAt(c.text, 0, length, c.page), c.code) << Shown(c.text);
    EXPECT_EQ(length, c.length) << Shown(c.text);
  }
}

TEST(CodePage, TextToAndFromUtf8) {
  struct Case {
    // The input in the first table, but the expected result in the second, where the utf8 column
    // is the input.
    std::string ansi;
    CodePage page;
    std::string utf8;
  };
  // Utf8FromAnsi: the code page's text as UTF-8.
  const Case toUtf8[] = {
      {"plain", CodePage::Utf8, "plain"},
      {"\xCE\xA9 \xF0\x9F\x8E\x82", CodePage::Utf8, "\xCE\xA9 \xF0\x9F\x8E\x82"},
      {"Caf\xE9 5\x80", CodePage::Utf8, "Caf\xC3\xA9 5\xE2\x82\xAC"},  // stray 1252 bytes
      {"a\x81" "b", CodePage::Utf8, "ab"},
      {"Caf\xE9", CodePage::Windows1252, "Caf\xC3\xA9"},
      {"\xC3\xA9", CodePage::Windows1252, "\xC3\x83\xC2\xA9"},
      {std::string("a\0b", 3), CodePage::Utf8, std::string("a\0b", 3)},
  };
  for (const Case& c : toUtf8) EXPECT_EQ(Utf8FromAnsi(c.ansi, c.page), c.utf8) << Shown(c.ansi);
  // AnsiFromUtf8: UTF-8 as the code page's text.
  const Case fromUtf8[] = {
      {"\xCE\xA9\xE6\x9D\xB1\xF0\x9F\x8E\x82", CodePage::Utf8, "\xCE\xA9\xE6\x9D\xB1\xF0\x9F\x8E\x82"},
      {"ab", CodePage::Utf8, "a\xC3" "b"},           // a broken sequence is dropped
      {"Caf\xE9", CodePage::Windows1252, "Caf\xC3\xA9"},
      {"x", CodePage::Windows1252, "x\xCE\xA9"},     // what 1252 cannot hold is dropped
  };
  for (const Case& c : fromUtf8) EXPECT_EQ(AnsiFromUtf8(c.utf8, c.page), c.ansi) << Shown(c.utf8);
}

// A known setting wins over the charset, and an unset or empty one is passed over silently. An
// unknown one leaves the choice to the charset and adds a complaint: latin1 with UTF-8 still gives
// UTF-8.
TEST(CodePage, TheSettingComesBeforeTheLocaleAndAnUnknownOneIsSaid) {
  struct Case {
    const char* setting;
    const char* charset;
    CodePage page;
    bool complaint;
  };
  const Case cases[] = {
      {nullptr, "UTF-8", CodePage::Utf8, false},
      {"", "utf8", CodePage::Utf8, false},
      {nullptr, "ANSI_X3.4-1968", CodePage::Windows1252, false},  // the C locale
      {nullptr, "ISO-8859-1", CodePage::Windows1252, false},
      {nullptr, "", CodePage::Windows1252, false},
      {"1252", "UTF-8", CodePage::Windows1252, false},
      {"CP1252", "UTF-8", CodePage::Windows1252, false},
      {"windows-1252", "UTF-8", CodePage::Windows1252, false},
      {"utf-8", "ANSI_X3.4-1968", CodePage::Utf8, false},
      {"UTF8", "", CodePage::Utf8, false},
      {"65001", "", CodePage::Utf8, false},
      {"latin1", "UTF-8", CodePage::Utf8, true},
      {"1251", "ISO-8859-1", CodePage::Windows1252, true},
  };
  for (const Case& c : cases) {
    const CodePageChoice choice = ChooseCodePage(c.setting, c.charset);
    EXPECT_EQ(choice.page, c.page) << (c.setting ? c.setting : "(unset)") << " / " << c.charset;
    EXPECT_EQ(choice.complaint != nullptr, c.complaint) << (c.setting ? c.setting : "(unset)");
  }
}

TEST(CodePage, TheLocaleCharsetFollowsTheUsersVariables) {
  struct Case {
    const char* lcAll;
    const char* lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", nullptr, true},
      {"C", "C.UTF-8", false},               // LC_ALL comes first
      {nullptr, "C.UTF-8", true},
      {nullptr, nullptr, false},             // the C locale
      {nullptr, "xx_YY.UTF-8", true},        // named, not installed
      {nullptr, "xx_YY.ISO-8859-1", false},
      {nullptr, "en_US.utf8@euro", true},
      {nullptr, "en_US", false},             // Latin-1
      {"", "de_DE.UTF-8", true},             // an empty LC_ALL counts as unset
  };
  for (const Case& c : cases) {
    ScopedEnv all("LC_ALL", c.lcAll);
    // LC_CTYPE ranks between LC_ALL and LANG, so a value from the environment of the run would
    // hide the LANG under test.
    ScopedEnv ctype("LC_CTYPE", nullptr);
    ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(ChooseCodePage(nullptr, LocaleCharset()).page == CodePage::Utf8, c.utf8)
        << (c.lcAll ? c.lcAll : "-") << " / " << (c.lang ? c.lang : "-") << ": " << LocaleCharset();
  }
}

TEST(CodePage, SetPlatformCodePageHoldsUntilSetAgain) {
  const CodePage before = PlatformCodePage();
  SetPlatformCodePage(CodePage::Utf8);
  EXPECT_EQ(PlatformCodePage(), CodePage::Utf8);
  EXPECT_EQ(CharCount("\xE6\x9D\xB1\xE4\xBA\xAC"), 2u);
  SetPlatformCodePage(CodePage::Windows1252);
  EXPECT_EQ(PlatformCodePage(), CodePage::Windows1252);
  EXPECT_EQ(CharCount("\xE6\x9D\xB1\xE4\xBA\xAC"), 6u);
  // EXPECT checks go on after a failure, so this line is reached; an ASSERT above could leave the
  // changed page to later tests.
  SetPlatformCodePage(before);
}

TEST(CodePage, AnsiNextAndAnsiPrevStepByCharacterAndStopAtTheEnds) {
  const CodePage before = PlatformCodePage();
  SetPlatformCodePage(CodePage::Utf8);
  const char text[] = "a\xE6\x9D\xB1\xF0\x9F\x8E\x82\xE9";  // a 東 🎂 and a 1252 é
  // The offsets after characters of 1, 3, 4 and 1 bytes; the last points at the NUL.
  const char* steps[] = {text, text + 1, text + 4, text + 8, text + 9};
  for (int i = 0; i + 1 < 5; ++i) {
    EXPECT_EQ(AnsiNext(steps[i]), steps[i + 1]) << i;
    EXPECT_EQ(AnsiPrev(text, steps[i + 1]), steps[i]) << i;
  }
  EXPECT_EQ(AnsiNext(text + 9), text + 9);  // the NUL
  EXPECT_EQ(AnsiPrev(text, text), text);
  const char cut[] = "\xE6\x9D";  // a sequence cut by the NUL
  // Trusting the lead byte's promise of three bytes would step beyond the NUL, so only one byte is
  // taken.
  EXPECT_EQ(AnsiNext(cut), cut + 1);
  SetPlatformCodePage(CodePage::Windows1252);
  EXPECT_EQ(AnsiNext(text + 1), text + 2);
  EXPECT_EQ(AnsiPrev(text, text + 8), text + 7);
  SetPlatformCodePage(before);
}

}  // namespace
