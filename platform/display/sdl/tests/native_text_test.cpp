/*
 * Checks the conversion of text between UTF-8 and the platform's code page, and of line breaks
 * between LF and CR LF. The conversion calls take no code page argument, so each test that uses
 * them first puts a page in force with a ScopedCodePage. The line break test needs none.
 */
#include "platform/display/sdl/native_text.h"

#include <gtest/gtest.h>

#include "platform/testing/scoped_code_page.h"

namespace {

struct TextCase {
  std::string platform;
  std::string utf8;
};

// The cases hold only characters that exist in both encodings, so one table can be checked in both
// directions.
TEST(NativeText, Windows1252ConvertsBothWays) {
  ScopedCodePage page(CodePage::Windows1252);
  const TextCase cases[] = {
      {"plain", "plain"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x80 5", "\xE2\x82\xAC 5"},        // euro sign
      {"\x93quoted\x94", "\xE2\x80\x9Cquoted\xE2\x80\x9D"},
      {"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(sdl::Utf8FromPlatform(c.platform), c.utf8);
    EXPECT_EQ(sdl::PlatformFromUtf8(c.utf8), c.platform);
  }
}

TEST(NativeText, Windows1252DropsWhatTheSetCannotHold) {
  ScopedCodePage page(CodePage::Windows1252);
  // The literal is split because a hex escape takes in every hex digit after it, and "b" is one.
  EXPECT_EQ(sdl::PlatformFromUtf8("a\xCE\xA9" "b"), "ab");           // Greek omega
  EXPECT_EQ(sdl::PlatformFromUtf8("x\xF0\x9F\x98\x80y"), "xy");      // emoji
  // Only the broken bytes go: C3 lacks its continuation byte but the "a" after it stays, and E2 82
  // ends one byte short.
  EXPECT_EQ(sdl::PlatformFromUtf8("\xC3" "a\xE2\x82"), "a");         // broken sequences
  EXPECT_EQ(sdl::PlatformFromUtf8("\xFF" "z"), "z");
  EXPECT_EQ(sdl::Utf8FromPlatform("a\x81" "b\x9D"), "ab");           // unassigned bytes
}

TEST(NativeText, Utf8CarriesEveryCharacterAndShowsStray1252Bytes) {
  ScopedCodePage page(CodePage::Utf8);
  const TextCase both[] = {
      {"plain", "plain"},
      {"\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1", "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"},  // Ωμέγα
      {"\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},                                  // При
      {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC"},                                  // 東京
      {"\xF0\x9F\x8E\x82 birthday", "\xF0\x9F\x8E\x82 birthday"},                                // 🎂
  };
  for (const TextCase& c : both) {
    EXPECT_EQ(sdl::Utf8FromPlatform(c.platform), c.utf8);
    EXPECT_EQ(sdl::PlatformFromUtf8(c.utf8), c.platform);
  }
  // A period program's 1252 bytes still reach the desktop as what they meant.
  EXPECT_EQ(sdl::Utf8FromPlatform("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
  // Broken sequences from outside are dropped.
  EXPECT_EQ(sdl::PlatformFromUtf8("a\xC3" "b\xE6\x9D"), "ab");
}

TEST(NativeText, LineBreaksFollowEachSide) {
  EXPECT_EQ(sdl::NativeLineBreaks("a\r\nb\r\n"), "a\nb\n");
  EXPECT_EQ(sdl::NativeLineBreaks("lone\rcr"), "lone\rcr");
  // A break that is already CR LF must not gain a second CR.
  EXPECT_EQ(sdl::PlatformLineBreaks("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(sdl::PlatformLineBreaks("\n"), "\r\n");
}

}  // namespace
