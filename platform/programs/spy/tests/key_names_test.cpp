#include "platform/programs/spy/key_names.h"

#include <gtest/gtest.h>

#include "platform/testing/scoped_code_page.h"

namespace {

TEST(KeyNamesTest, ChordsGiveTheirKeysModifiersFirst) {
  struct Case {
    const char* chord;
    std::vector<UINT> keys;
  };
  const Case cases[] = {
      {"ENTER", {0x0D}},         {"enter", {0x0D}},        {"F5", {0x74}},
      {"a", {'A'}},              {"7", {'7'}},             {"ALT+F4", {0x12, 0x73}},
      {"ctrl+shift+tab", {0x11, 0x10, 0x09}},             {"0x2E", {0x2E}},
      {"PGDN", {0x22}},
  };
  // The ASSERT leaves the test on a refused chord, before the empty optional would be
  // dereferenced.
  for (const Case& c : cases) {
    auto keys = spy::ParseChord(c.chord);
    ASSERT_TRUE(keys.has_value()) << c.chord;
    EXPECT_EQ(*keys, c.keys) << c.chord;
  }
}

TEST(KeyNamesTest, UnknownKeysAreRefused) {
  // "+ALT" and "ALT++F4" each contain an empty part, and "0x100" lies above the highest accepted
  // code, 0xFE.
  for (const char* chord : {"", "NOSUCHKEY", "ALT+", "+ALT", "ab", "0x100", "ALT++F4"}) {
    EXPECT_FALSE(spy::ParseChord(chord).has_value()) << chord;
  }
}

// The terminal's UTF-8 in spy's code page: as Windows-1252 bytes under that
// set, as it is under UTF-8; what the page cannot hold becomes '?'.
TEST(KeyNamesTest, Utf8TextBecomesTheCodePagesText) {
  struct Case {
    CodePage page;
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {CodePage::Windows1252, "plain", "plain"},
      {CodePage::Windows1252, "Z\xC3\xA9", "Z\xE9"},                      // é
      {CodePage::Windows1252, "\xE2\x82\xAC 5", "\x80 5"},                // €
      {CodePage::Windows1252, "\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // “q”
      {CodePage::Windows1252, "\xE4\xB8\xAD", "?"},                       // outside the set
      {CodePage::Windows1252, "\xC3", "?"},                               // cut short
      {CodePage::Windows1252, "\xFF", "?"},                               // not UTF-8
      {CodePage::Utf8, "plain", "plain"},
      {CodePage::Utf8, "Z\xC3\xA9", "Z\xC3\xA9"},
      {CodePage::Utf8, "\xCE\xA9 \xE6\x9D\xB1 \xF0\x9F\x8E\x82", "\xCE\xA9 \xE6\x9D\xB1 \xF0\x9F\x8E\x82"},  // Ω 東 🎂
      {CodePage::Utf8, "\xC3", "?"},
      {CodePage::Utf8, "a\xFF" "b", "a?b"},
  };
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    EXPECT_EQ(spy::TextInCodePage(c.utf8), c.ansi) << (c.page == CodePage::Utf8 ? "utf-8 " : "1252 ") << c.utf8;
  }
}

TEST(KeyNamesTest, NumbersAreDecimalOrHexadecimalWithinTheirRange) {
  EXPECT_EQ(spy::ParseNumber("0x1000", 0, 0xFFFF), 0x1000);
  EXPECT_EQ(spy::ParseNumber("-5", -10, 10), -5);
  // 0x10000 is 65536, one past the maximum; the limits themselves are accepted.
  EXPECT_FALSE(spy::ParseNumber("0x10000", 0, 0xFFFF));
  EXPECT_FALSE(spy::ParseNumber("12abc", 0, 0xFFFF));
  EXPECT_FALSE(spy::ParseNumber("", 0, 0xFFFF));
}

}  // namespace
