#include "platform/kernel/ansi_to_oem.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/dos_path.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/scoped_env.h"

namespace {

struct TextCase {
  std::string ansi;
  std::string utf8;
};

TEST(AnsiToOem, TurnsWindows1252IntoUtf8) {
  ScopedCodePage page(CodePage::Windows1252);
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
  for (CodePage page : {CodePage::Windows1252, CodePage::Utf8})
  for (int byte = 1; byte < 256; ++byte) {
    const std::string out = AnsiToOem(std::string(1, static_cast<char>(byte)), page);
    ASSERT_FALSE(out.empty());
    const auto lead = static_cast<unsigned char>(out[0]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >= 0xE0 ? 3 : 2);
    EXPECT_EQ(out.size(), length) << byte;
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(out[i]) & 0xC0, 0x80) << byte;
    }
  }
}

// Under UTF-8 the platform's text is already the file system's: every
// whole character stays, and a byte that is no UTF-8 (a period program's
// Windows-1252) is read as its character, as under Windows-1252.
TEST(AnsiToOem, UnderUtf8KeepsEveryCharacterAndReadsStrayBytesAs1252) {
  ScopedCodePage page(CodePage::Utf8);
  const TextCase cases[] = {
      {"C:\\QUILLET", "C:\\QUILLET"},
      {"C:\\CAF\xC3\x89", "C:\\CAF\xC3\x89"},                                // CAFÉ
      {"C:\\\xE6\x9D\xB1\xE4\xBA\xAC\\\xF0\x9F\x8E\x82", "C:\\\xE6\x9D\xB1\xE4\xBA\xAC\\\xF0\x9F\x8E\x82"},
      {"caf\xE9", "caf\xC3\xA9"},                                            // a stray 1252 byte
      {"\xC3\xA9\xE9\x80", "\xC3\xA9\xC3\xA9\xE2\x82\xAC"},                  // UTF-8, then 1252
      {"\xE6\x9D", "\xC3\xA6\xC2\x9D"},                                      // a cut sequence
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const TextCase& c : cases) EXPECT_EQ(AnsiToOem(c.ansi), c.utf8) << c.ansi;
}

struct BackCase {
  CodePage page;
  std::string utf8;
  std::string ansi;
};

TEST(OemToAnsi, GivesTheCodePagesTextWithAReplacementForWhatItCannotHold) {
  const BackCase cases[] = {
      {CodePage::Utf8, "/home/jos\xC3\xA9", "/home/jos\xC3\xA9"},
      {CodePage::Utf8, "\xE6\x9D\xB1\xF0\x9F\x8E\x82", "\xE6\x9D\xB1\xF0\x9F\x8E\x82"},
      {CodePage::Utf8, "bad\xE9name\xC0\xAF", "bad?name??"},  // no UTF-8: '?'
      {CodePage::Windows1252, "/home/jos\xC3\xA9", "/home/jos\xE9"},
      {CodePage::Windows1252, "\xE6\x9D\xB1 \xE2\x82\xAC", "? \x80"},
  };
  for (const BackCase& c : cases) EXPECT_EQ(OemToAnsi(c.utf8, c.page, '?'), c.ansi) << c.utf8;
  EXPECT_EQ(OemToAnsi("a\xE9" "b", CodePage::Utf8, 0), "ab");
  // Each character that both hold comes back as it went.
  for (CodePage page : {CodePage::Utf8, CodePage::Windows1252}) {
    const std::string ansi = page == CodePage::Utf8 ? "C:\\CAF\xC3\x89\\\xE6\x9D\xB1" : "C:\\CAF\xC9\\\x80";
    EXPECT_EQ(OemToAnsi(AnsiToOem(ansi, page), page, '?'), ansi);
  }
}

// A path through the mapping: the drive's folder (the home folder, itself
// UTF-8) and the path's own characters both reach the file system whole,
// under either code page.
TEST(AnsiToOem, PathsReachTheFileSystemWholeUnderEitherCodePage) {
  ScopedEnv home("HOME", "/home/jos\xC3\xA9");
  ScopedEnv drive("PLATFORM_DRIVE_C", nullptr);
  const BackCase cases[] = {
      {CodePage::Utf8, "/home/jos\xC3\xA9/CAF\xC3\x89/todo.db", "C:\\CAF\xC3\x89\\todo.db"},
      {CodePage::Utf8, "/home/jos\xC3\xA9/\xE6\x9D\xB1\xE4\xBA\xAC", "\\\xE6\x9D\xB1\xE4\xBA\xAC"},
      {CodePage::Windows1252, "/home/jos\xC3\xA9/CAF\xC3\x89/todo.db", "C:\\CAF\xC9\\todo.db"},
  };
  for (const BackCase& c : cases) {
    ScopedCodePage page(c.page);
    std::string path;
    ASSERT_EQ(DosPathToLinux(AnsiToOem(c.ansi), path), 0) << c.ansi;
    EXPECT_EQ(path, c.utf8) << c.ansi;
  }
}

}  // namespace
