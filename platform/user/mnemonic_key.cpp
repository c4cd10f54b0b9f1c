#include "platform/user/mnemonic_key.h"

#include "platform/kernel/code_page.h"

namespace {

// Lower-case letters and the distance to their capitals. `parity` 0: every
// code point in [first, last]; 1: the odd ones, 2: the even ones (blocks
// where capitals and small letters alternate).
struct CaseRange {
  char32_t first, last;
  int parity;
  int minus;
};

constexpr CaseRange kCaseRanges[] = {
    {0x0061, 0x007A, 0, 0x20},   // a-z
    {0x00E0, 0x00F6, 0, 0x20},   // à-ö
    {0x00F8, 0x00FE, 0, 0x20},   // ø-þ
    {0x00FF, 0x00FF, 0, -0x79},  // ÿ: Ÿ U+0178
    {0x0101, 0x012F, 1, 1},      // Latin Extended-A, capital first
    {0x0133, 0x0137, 1, 1},
    {0x013A, 0x0148, 2, 1},
    {0x014B, 0x0177, 1, 1},
    {0x017A, 0x017E, 2, 1},
    {0x03AC, 0x03AC, 0, 0x26},   // ά: Ά
    {0x03AD, 0x03AF, 0, 0x25},   // έ ή ί
    {0x03B1, 0x03C1, 0, 0x20},   // α-ρ
    {0x03C2, 0x03C2, 0, 0x1F},   // final ς: Σ
    {0x03C3, 0x03CB, 0, 0x20},   // σ-ϋ
    {0x03CC, 0x03CC, 0, 0x40},   // ό: Ό
    {0x03CD, 0x03CE, 0, 0x3F},   // ύ ώ
    {0x0430, 0x044F, 0, 0x20},   // а-я
    {0x0450, 0x045F, 0, 0x50},   // ѐ-џ
    {0x0461, 0x0481, 1, 1},
    {0x048B, 0x04BF, 1, 1},
};

char32_t Capital(char32_t code) {
  for (const CaseRange& r : kCaseRanges) {
    if (code < r.first || code > r.last) continue;
    if (r.parity == 1 && code % 2 == 0) continue;
    if (r.parity == 2 && code % 2 == 1) continue;
    return static_cast<char32_t>(static_cast<int>(code) - r.minus);
  }
  return code;
}

char32_t AsciiCapital(unsigned char byte) { return byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte; }

}  // namespace

MnemonicKey KeyOfCharacter(std::string_view text, std::size_t at, std::size_t& length) {
  const CodePage page = PlatformCodePage();
  if (page != CodePage::Utf8) {
    length = 1;
    return AsciiCapital(static_cast<unsigned char>(text[at]));
  }
  const char32_t code = CharAt(text, at, length, page);
  // A byte that is no character of several bytes keeps its own number, as
  // under Windows-1252.
  if (length == 1) return AsciiCapital(static_cast<unsigned char>(text[at]));
  return Capital(code);
}

MnemonicKey KeyOfTyped(std::string_view character) {
  if (character.empty()) return 0;
  std::size_t length = 1;
  return KeyOfCharacter(character, 0, length);
}

MnemonicKey MnemonicKeyOf(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    std::size_t length = 1;
    return KeyOfCharacter(text, i + 1, length);
  }
  return 0;
}

bool HasMnemonic(std::string_view text, MnemonicKey key) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    std::size_t length = 1;
    if (text[i + 1] != '&' && KeyOfCharacter(text, i + 1, length) == key) return true;
    ++i;
  }
  return false;
}
