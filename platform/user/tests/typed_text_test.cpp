// Typed characters put back together from their WM_CHAR bytes, and the keys
// that mnemonics compare.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/scoped_code_page.h"
#include "platform/user/mnemonic_key.h"
#include "platform/user/typed_character.h"

namespace {

// What each byte of `bytes`, added in turn, gives to act on.
std::vector<std::string> Steps(const std::string& bytes) {
  TypedCharacter typing;
  std::vector<std::string> out;
  for (char byte : bytes) out.push_back(typing.Add(static_cast<BYTE>(byte)));
  return out;
}

struct TypingCase {
  CodePage page;
  std::string bytes;
  std::vector<std::string> steps;
};

TEST(TypedCharacter, HoldsTheBytesOfACharacterUntilItIsWhole) {
  const TypingCase cases[] = {
      {CodePage::Utf8, "a", {"a"}},
      {CodePage::Utf8, "\xCE\xA9", {"", "\xCE\xA9"}},
      {CodePage::Utf8, "\xE6\x9D\xB1", {"", "", "\xE6\x9D\xB1"}},
      {CodePage::Utf8, "\xF0\x9F\x8E\x82", {"", "", "", "\xF0\x9F\x8E\x82"}},
      // A byte that cannot go on: the bytes held come first, as they are.
      {CodePage::Utf8, "\xE6\x9Dx", {"", "", "\xE6\x9Dx"}},
      {CodePage::Utf8, "\xCE\xCE\xA9", {"", "\xCE", "\xCE\xA9"}},
      // Bytes that begin no character of several bytes are characters at once.
      {CodePage::Utf8, "\x80\xC0\xF5\xFF", {"\x80", "\xC0", "\xF5", "\xFF"}},
      // Whole in length but no character (overlong, a surrogate): as they are.
      {CodePage::Utf8, "\xE0\x80\xAF", {"", "", "\xE0\x80\xAF"}},
      {CodePage::Utf8, "\xED\xA0\x80", {"", "", "\xED\xA0\x80"}},
      {CodePage::Windows1252, "\xCE\xA9\xE6", {"\xCE", "\xA9", "\xE6"}},
  };
  for (const TypingCase& c : cases) {
    ScopedCodePage page(c.page);
    EXPECT_EQ(Steps(c.bytes), c.steps) << (c.page == CodePage::Utf8 ? "utf-8 " : "1252 ") << c.bytes;
  }
}

TEST(TypedCharacter, ClearForgetsACharacterStillArriving) {
  ScopedCodePage page(CodePage::Utf8);
  TypedCharacter typing;
  EXPECT_EQ(typing.Add(0xE6), "");
  EXPECT_TRUE(typing.Holding());
  typing.Clear();
  EXPECT_FALSE(typing.Holding());
  EXPECT_EQ(typing.Add('a'), "a");
}

struct SameKeyCase {
  const char* typed;
  const char* marked;
};

TEST(MnemonicKey, LettersOfEitherCaseAreOneKeyUnderUtf8) {
  ScopedCodePage page(CodePage::Utf8);
  const SameKeyCase same[] = {
      {"a", "A"},           {"\xC3\xA9", "\xC3\x89"},  // é É
      {"\xC3\xBF", "\xC5\xB8"},                        // ÿ Ÿ
      {"\xC4\x81", "\xC4\x80"},                        // ā Ā
      {"\xC5\x82", "\xC5\x81"},                        // ł Ł
      {"\xCF\x89", "\xCE\xA9"},                        // ω Ω
      {"\xCE\xAC", "\xCE\x86"},                        // ά Ά
      {"\xCF\x8E", "\xCE\x8F"},                        // ώ Ώ
      {"\xCF\x82", "\xCE\xA3"},                        // ς Σ
      {"\xCF\x83", "\xCE\xA3"},                        // σ Σ
      {"\xD0\xB6", "\xD0\x96"},                        // ж Ж
      {"\xD1\x91", "\xD0\x81"},                        // ё Ё
      {"\xE6\x9D\xB1", "\xE6\x9D\xB1"},                // 東
  };
  for (const SameKeyCase& c : same) EXPECT_EQ(KeyOfTyped(c.typed), KeyOfTyped(c.marked)) << c.typed << " " << c.marked;
  const SameKeyCase different[] = {
      {"\xE6\x9D\xB1", "\xE6\x9C\xAA"},  // 東 未: one first byte
      {"\xCF\x89", "\xCE\xBF"},          // ω ο
      {"\xC3\xA9", "\xC3\xA8"},          // é è
      {"\xC3\x97", "\xC3\xB7"},          // × ÷ are no letters
      {"\xC4\xB1", "I"},                 // dotless ı is not I
  };
  for (const SameKeyCase& c : different)
    EXPECT_NE(KeyOfTyped(c.typed), KeyOfTyped(c.marked)) << c.typed << " " << c.marked;
}

TEST(MnemonicKey, UnderWindows1252OnlyAsciiLettersFold) {
  ScopedCodePage page(CodePage::Windows1252);
  EXPECT_EQ(KeyOfTyped("a"), KeyOfTyped("A"));
  EXPECT_NE(KeyOfTyped("\xE9"), KeyOfTyped("\xC9"));  // é É, compared as bytes as before
  EXPECT_EQ(MnemonicKeyOf("&\xCE\xA9"), KeyOfTyped("\xCE"));
}

TEST(MnemonicKey, TheMarkIsTheFirstAmpersandThatIsNoDoubleOne) {
  ScopedCodePage page(CodePage::Utf8);
  EXPECT_EQ(MnemonicKeyOf("&\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"), KeyOfTyped("\xCF\x89"));
  EXPECT_EQ(MnemonicKeyOf("R&&D &\xE6\x9D\xB1"), KeyOfTyped("\xE6\x9D\xB1"));
  EXPECT_EQ(MnemonicKeyOf("no mark"), 0u);
  EXPECT_EQ(MnemonicKeyOf("end &"), 0u);
  EXPECT_TRUE(HasMnemonic("&a &\xD0\x96", KeyOfTyped("\xD0\xB6")));
  EXPECT_FALSE(HasMnemonic("&&\xD0\x96", KeyOfTyped("\xD0\xB6")));
}

}  // namespace
