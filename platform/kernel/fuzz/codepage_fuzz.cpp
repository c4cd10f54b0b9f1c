// UTF-8 to Windows-1252 on any bytes: every character accepted was written
// in its one shortest form, no surrogate passes, and no NUL, '.', '/' or
// '\' comes out that was not in the input as that very byte. The same for
// the path conversions of either code page (AnsiToOem, OemToAnsi), whose
// UTF-8 is always valid and which never add a path's marks.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/kernel/codepage1252.h"

namespace {

bool AddsAMark(std::string_view in, std::string_view out) {
  for (const char mark : {'\0', '.', '/', '\\'})
    if (std::count(out.begin(), out.end(), mark) > std::count(in.begin(), in.end(), mark)) return true;
  return false;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (NextUtf8CodePoint(text, i) == kBrokenUtf8) return false;
  return true;
}

}  // namespace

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
    if (AddsAMark(text, Cp1252FromUtf8(text, replacement))) std::abort();
    for (const CodePage page : {CodePage::Windows1252, CodePage::Utf8})
      if (AddsAMark(text, OemToAnsi(text, page, replacement))) std::abort();
  }
  for (const CodePage page : {CodePage::Windows1252, CodePage::Utf8}) {
    const std::string oem = AnsiToOem(text, page);
    if (!IsValidUtf8(oem) || AddsAMark(text, oem)) std::abort();
  }
  return 0;
}
