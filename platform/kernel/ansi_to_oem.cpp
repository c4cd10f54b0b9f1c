/*
 * Converts text between the platform's code page and UTF-8 by walking it one character at a time.
 * Sequences that are already valid UTF-8 are copied whole; only the remaining bytes are translated
 * or replaced.
 */
#include "platform/kernel/ansi_to_oem.h"

#include "platform/kernel/codepage1252.h"

std::string AnsiToOem(std::string_view ansi, CodePage page) {
  std::string out;
  out.reserve(ansi.size());
  for (std::size_t at = 0; at < ansi.size();) {
    std::size_t length = 1;
    const char32_t code = CharAt(ansi, at, length, page);
    if (length > 1) {
      out.append(ansi.substr(at, length));
    } else {
      // An unassigned byte keeps its number, as a control character.
      const auto byte = static_cast<unsigned char>(ansi[at]);
      // CharAt gives 0 both for a real NUL and for an unassigned byte, so the byte itself tells
      // them apart: 0x81 is written as U+0081, 0x00 as NUL.
      AppendUtf8(out, code != 0 || byte == 0 ? code : byte);
    }
    at += length;
  }
  return out;
}

std::string AnsiToOem(std::string_view ansi) { return AnsiToOem(ansi, PlatformCodePage()); }

std::string OemToAnsi(std::string_view oem, CodePage page, char replacement) {
  if (page == CodePage::Windows1252) return Cp1252FromUtf8(oem, replacement);
  std::string out;
  out.reserve(oem.size());
  for (std::size_t at = 0; at < oem.size();) {
    const std::size_t start = at;
    // The decoder moves `at` on even over a broken sequence, which the loop relies on to end.
    if (NextUtf8CodePoint(oem, at) != kBrokenUtf8) out.append(oem.substr(start, at - start));
    else if (replacement != 0) out += replacement;
  }
  return out;
}

std::string OemToAnsi(std::string_view oem, char replacement) {
  return OemToAnsi(oem, PlatformCodePage(), replacement);
}
