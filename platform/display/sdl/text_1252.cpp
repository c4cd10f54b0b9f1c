/*
 * Converts text between Windows-1252 and UTF-8 and between CR LF and LF line breaks.
 */
#include "platform/display/sdl/text_1252.h"

#include "platform/kernel/codepage1252.h"

namespace sdl {

std::string Utf8From1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char32_t code = UnicodeFrom1252(static_cast<unsigned char>(c));
    // A code of 0 marks a byte without a character, except for NUL, which really maps to 0.
    if (code != 0 || c == '\0') AppendUtf8(out, code);
  }
  return out;
}

// The leading :: picks the global function; without it this would call itself.
std::string Cp1252FromUtf8(const std::string& text) { return ::Cp1252FromUtf8(text); }

std::string NativeLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string PlatformLineBreaks(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Looking back at the input keeps an existing CR LF from gaining a second CR.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace sdl
