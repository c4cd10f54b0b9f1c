// The platform's ANSI character set, Windows-1252, and its Unicode mapping.
// 0x00-0x7F and 0xA0-0xFF equal Unicode; 0x80-0x9F hold typographic marks.
#pragma once

namespace gdi {

// The Unicode code point of a 1252 byte; 0 for the five unassigned bytes
// (0x81, 0x8D, 0x8F, 0x90, 0x9D).
char32_t UnicodeFrom1252(unsigned char byte);

// The 1252 byte for a code point, or -1 when the set has none.
int Cp1252FromUnicode(char32_t code);

}  // namespace gdi
