// The platform's ANSI character set, Windows-1252, and its way to and from
// Unicode and UTF-8 (the encoding of file names, native titles, typed text
// and the native clipboard). 0x00-0x7F and 0xA0-0xFF equal Unicode;
// 0x80-0x9F hold typographic marks, five of them unassigned.
#pragma once

#include <string>
#include <string_view>

// The code point of a 1252 byte; 0 for the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t UnicodeFrom1252(unsigned char byte);

// The 1252 byte of a code point, or -1 when the set has none.
int Cp1252FromUnicode(char32_t code);

// Appends one code point (up to U+10FFFF) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// Decodes the UTF-8 character at `i` and moves `i` past it. A broken or cut
// sequence, an overlong form, a surrogate or a number beyond U+10FFFF gives
// kBrokenUtf8 and moves `i` by one byte.
constexpr char32_t kBrokenUtf8 = 0xFFFFFFFF;
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& i);

// Each UTF-8 character as its 1252 byte. A character the set cannot hold,
// and a broken sequence, becomes `replacement`, or is dropped when it is 0.
std::string Cp1252FromUtf8(std::string_view text, char replacement = 0);
