/*
 * Checks the conversions between Windows-1252 bytes and UTF-8 and between the two line-break
 * styles on short literals with known results.
 */
#include "platform/display/sdl/text_1252.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  std::string ansi;
  std::string utf8;
};

TEST(Text1252, ConvertsBothWays) {
  const TextCase cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 5", "\xE2\x82\xAC 5"},        // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(sdl::Utf8From1252(c.ansi), c.utf8);
    EXPECT_EQ(sdl::Cp1252FromUtf8(c.utf8), c.ansi);
  }
}

TEST(Text1252, DropsWhatTheSetCannotHold) {
  // The literal is split because the hex escape would swallow the b as another digit.
  EXPECT_EQ(sdl::Cp1252FromUtf8("a\xCE\xA9" "b"), "ab");           // Greek omega
  EXPECT_EQ(sdl::Cp1252FromUtf8("x\xF0\x9F\x98\x80y"), "xy");      // emoji
  // C3 is dropped because a is no continuation byte, yet a itself is kept; E2 82 ends before its
  // third byte.
  EXPECT_EQ(sdl::Cp1252FromUtf8("\xC3" "a\xE2\x82"), "a");         // broken sequences
  EXPECT_EQ(sdl::Cp1252FromUtf8("\xFF" "z"), "z");
  EXPECT_EQ(sdl::Utf8From1252("a\x81" "b\x9D"), "ab");             // unassigned bytes
}

TEST(Text1252, LineBreaksFollowEachSide) {
  EXPECT_EQ(sdl::NativeLineBreaks("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(sdl::NativeLineBreaks("lone\rcr"), "lone\rcr");
  // The CR LF already there must not become CR CR LF.
  EXPECT_EQ(sdl::PlatformLineBreaks("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(sdl::PlatformLineBreaks("\n"), "\r\n");
}

}  // namespace
