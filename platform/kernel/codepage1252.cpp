/*
 * Converts single characters and whole strings between Windows-1252 bytes, Unicode code points and
 * UTF-8. One table serves both directions: a byte indexes it, a code point is searched for in it.
 * Cp1252FromUtf8 decodes a character, looks up its byte and appends that, with -1 standing for
 * both a broken sequence and a character outside the set. The opposite way is UnicodeFrom1252
 * followed by AppendUtf8, one byte at a time.
 */
#include "platform/kernel/codepage1252.h"

namespace {

// Code points of 0x80..0x9F; 0 where the set assigns nothing.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t UnicodeFrom1252(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

int Cp1252FromUnicode(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  // U+0080..U+009F also arrive here and end at -1, as the table holds none of them. U+20AC is
  // found at index 0 and gives 0x80.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] != 0 && kHighControls[i] == code) return 0x80 + i;
  }
  return -1;
}

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    // U+20AC splits into 2, 0x02 and 0x2C, giving the bytes E2 82 AC.
    out += static_cast<char>(0xE0 | ((code >> 12) & 0x0F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ((code >> 18) & 0x07));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The caller must ensure `i` < text.size(): the first byte is read unchecked.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t code = 0;
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    code = lead & 0x07;
  } else {
    return kBrokenUtf8;
  }
  // `i` stays just after the lead until the whole sequence is accepted, so a byte that breaks it
  // is decoded afresh: "C3 41" gives kBrokenUtf8, then 'A'.
  std::size_t j = i;
  for (int k = 0; k < more; ++k, ++j) {
    if (j >= text.size()) return kBrokenUtf8;
    const auto next = static_cast<unsigned char>(text[j]);
    if ((next & 0xC0) != 0x80) return kBrokenUtf8;
    code = (code << 6) | (next & 0x3F);
  }
  // Only the shortest form of a character is that character: a longer one
  // ("C0 AE" for '.') would slip past every check made on the decoded text.
  // Surrogates and numbers beyond U+10FFFF are no characters at all.
  constexpr char32_t kShortestFrom[] = {0, 0x80, 0x800, 0x10000};
  if (code < kShortestFrom[more] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return kBrokenUtf8;
  }
  i = j;
  return code;
}

std::string Cp1252FromUtf8(std::string_view text, char replacement) {
  std::string out;
  // Each round consumes at least one byte and appends at most one, so the input's size is enough.
  // A cut "E2 82" takes two rounds and gives two replacements.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t code = NextUtf8CodePoint(text, i);
    const int byte = code == kBrokenUtf8 ? -1 : Cp1252FromUnicode(code);
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else if (replacement != 0) {
      out += replacement;
    }
  }
  return out;
}
