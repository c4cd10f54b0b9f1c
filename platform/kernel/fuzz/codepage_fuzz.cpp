// UTF-8 to Windows-1252 on any bytes: every character accepted was written
// in its one shortest form, no surrogate passes, and no NUL, '.', '/' or
// '\' comes out that was not in the input as that very byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kernel/codepage1252.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t code = NextUtf8CodePoint(text, i);
    if (i <= start) std::abort();  // always moves on
    if (code == kBrokenUtf8) {
      if (i != start + 1) std::abort();
      continue;
    }
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) std::abort();
    if (code < 0x10000) {
      std::string shortest;
      AppendUtf8(shortest, code);
      if (shortest != text.substr(start, i - start)) std::abort();
    } else if (i - start != 4) {
      std::abort();
    }
  }
  for (const char replacement : {'\0', '?'}) {
    const std::string out = Cp1252FromUtf8(text, replacement);
    for (const char mark : {'\0', '.', '/', '\\'}) {
      if (std::count(out.begin(), out.end(), mark) > std::count(text.begin(), text.end(), mark))
        std::abort();
    }
  }
  return 0;
}
