/*
 * Checks the text parsing that spy's command line relies on, without a session or any window. Each
 * test runs a table or a short list of inputs through one function, and the refusals matter as
 * much as the results. Failures in the tables print the input that caused them.
 */
#include "platform/programs/spy/key_names.h"

#include <gtest/gtest.h>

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

TEST(KeyNamesTest, Utf8TextBecomesWindows1252) {
  struct Case {
    std::string utf8;
    std::string ansi;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"Z\xC3\xA9", "Z\xE9"},                  // é
      {"\xE2\x82\xAC 5", "\x80 5"},            // €
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // “q”
      {"\xE4\xB8\xAD", "?"},                   // outside the set
      {"\xC3", "?"},                           // cut short
      {"\xFF", "?"},                           // not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(spy::Utf8To1252(c.utf8), c.ansi) << c.utf8;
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
