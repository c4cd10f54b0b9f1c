/*
 * Converts between single bytes and code points through one 32-entry table, indexed in one
 * direction and searched in the other.
 */
#include "platform/gdi/codepage1252.h"

namespace gdi {
namespace {

// 0x80..0x9F.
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
  for (int i = 0; i < 32; ++i) {
    // Code points 0x80 to 0x9F get here too, match no entry and give -1; 0x20AC matches at i = 0
    // and gives 0x80.
    if (kHighControls[i] != 0 && kHighControls[i] == code) return 0x80 + i;
  }
  return -1;
}

}  // namespace gdi
