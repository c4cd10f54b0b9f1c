/*
 * Checks AnsiToOem in two ways: a table pins the exact UTF-8 for chosen strings, and a sweep over
 * the single bytes 1 to 255 checks only the form of each result.
 */
#include "platform/kernel/ansi_to_oem.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  std::string ansi;
  std::string utf8;
};

TEST(AnsiToOem, TurnsWindows1252IntoUtf8) {
  // Bytes that Windows-1252 leaves unassigned are expected as the control code of the same number:
  // 0x81 gives U+0081, written C2 81.
  const TextCase cases[] = {
      {"C:\\QUILLET", "C:\\QUILLET"},
      {"", ""},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80", "\xE2\x82\xAC"},
      {"\x8A\x9A", "\xC5\xA0\xC5\xA1"},
      {"\x93quote\x94", "\xE2\x80\x9Cquote\xE2\x80\x9D"},
      {"\x99", "\xE2\x84\xA2"},
      {"\x9F", "\xC5\xB8"},
      {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const TextCase& c : cases) EXPECT_EQ(AnsiToOem(c.ansi), c.utf8) << c.ansi;
}

TEST(AnsiToOem, GivesValidUtf8ForEveryByte) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string out = AnsiToOem(std::string(1, static_cast<char>(byte)));
    ASSERT_FALSE(out.empty());
    const auto lead = static_cast<unsigned char>(out[0]);
    // The lead byte tells the length: 0xC3 means two bytes, 0xE2 three.
    const std::size_t length = lead < 0x80 ? 1 : (lead >= 0xE0 ? 3 : 2);
    EXPECT_EQ(out.size(), length) << byte;
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(out[i]) & 0xC0, 0x80) << byte;
    }
  }
}

}  // namespace
