#include "platform/kernel/ansi_to_oem.h"

#include "platform/kernel/codepage1252.h"

std::string AnsiToOem(std::string_view ansi) {
  std::string out;
  out.reserve(ansi.size());
  for (const char c : ansi) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t code = UnicodeFrom1252(byte);
    // An unassigned byte keeps its number, as a control character.
    AppendUtf8(out, code != 0 || byte == 0 ? code : byte);
  }
  return out;
}
