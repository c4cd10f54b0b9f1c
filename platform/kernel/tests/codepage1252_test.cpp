#include "platform/kernel/codepage1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Codepage1252, HighControlsMapToTypographicMarks) {
  EXPECT_EQ(UnicodeFrom1252(0x80), U'\u20AC');
  EXPECT_EQ(UnicodeFrom1252(0x85), U'\u2026');
  EXPECT_EQ(UnicodeFrom1252(0x92), U'\u2019');
  EXPECT_EQ(UnicodeFrom1252(0x9F), U'\u0178');
  EXPECT_EQ(UnicodeFrom1252(0x81), 0u);
  EXPECT_EQ(UnicodeFrom1252(0xE9), U'\u00E9');
  EXPECT_EQ(UnicodeFrom1252('A'), U'A');
  for (int b = 0; b < 256; ++b) {
    const char32_t u = UnicodeFrom1252(static_cast<unsigned char>(b));
    if (u != 0 || b == 0) {
      EXPECT_EQ(Cp1252FromUnicode(u), b) << b;
    }
  }
  EXPECT_EQ(Cp1252FromUnicode(U'\u4E2D'), -1);
  EXPECT_EQ(Cp1252FromUnicode(0x81), -1);
}

TEST(Codepage1252, Utf8TextBecomes1252DroppingOrReplacingWhatItCannotHold) {
  struct Case {
    std::string utf8;
    std::string dropped;
    std::string replaced;
  };
  const Case cases[] = {
      {"plain", "plain", "plain"},
      {"Z\xC3\xA9", "Z\xE9", "Z\xE9"},                           // é
      {"\xE2\x82\xAC 5", "\x80 5", "\x80 5"},                    // €
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94", "\x93q\x94"},   // “q”
      {"a\xE4\xB8\xAD" "b", "ab", "a?b"},                        // outside the set
      {"\xF0\x9F\x98\x80", "", "?"},                             // outside the plane
      {"x\xC3", "x", "x?"},                                      // cut short
      {"\xFF" "y", "y", "?y"},                                   // not UTF-8
      {"\xC3(", "(", "?("},                                      // broken continuation
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.dropped) << c.utf8;
    EXPECT_EQ(Cp1252FromUtf8(c.utf8, '?'), c.replaced) << c.utf8;
  }
}

// Overlong forms would let a checked text carry a character in disguise
// ("C0 AE" for '.', "C0 80" for NUL); surrogates are not characters.
TEST(Codepage1252, OverlongAndSurrogateFormsAreNotCharacters) {
  struct Case {
    std::string utf8;
    std::string replaced;
    bool firstIsBroken;
  };
  const Case cases[] = {
      {"\xC0\xAE\xC0\xAE\xC0\xAF", "??????", true},  // "../" in two bytes each
      {"\xC0\x80" "b", "??b", true},                     // NUL in two bytes
      {"\xC1\xBF", "??", true},                          // 0x7F in two bytes
      {"\xE0\x80\xAE", "???", true},                    // '.' in three bytes
      {"\xE0\x83\xA9", "???", true},                    // U+00E9 in three bytes
      {"\xF0\x80\x80\xAF", "????", true},               // '/' in four bytes
      {"\xED\xA0\x80", "???", true},                    // a high surrogate
      {"\xED\xBF\xBF", "???", true},                    // a low surrogate
      {"\xF4\x90\x80\x80", "????", true},               // beyond U+10FFFF
      {"\xC2\xA0\xC3\xBF", "\xA0\xFF", false},          // shortest forms stay valid
      {"\xE2\x80\x9C", "\x93", false},
      {"\xF0\x90\x80\x80", "?", false},                  // U+10000, outside the set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252FromUtf8(c.utf8, '?'), c.replaced) << testing::PrintToString(c.utf8);
    std::size_t i = 0;
    EXPECT_EQ(NextUtf8CodePoint(c.utf8, i) == kBrokenUtf8, c.firstIsBroken)
        << testing::PrintToString(c.utf8);
  }
}

TEST(Codepage1252, EveryAssignedByteSurvivesTheRoundTripThroughUtf8) {
  for (int b = 1; b < 256; ++b) {
    const char32_t code = UnicodeFrom1252(static_cast<unsigned char>(b));
    if (code == 0) continue;
    std::string utf8;
    AppendUtf8(utf8, code);
    EXPECT_EQ(Cp1252FromUtf8(utf8), std::string(1, static_cast<char>(b))) << b;
  }
}

}  // namespace
