#include "platform/display/sdl/text_1252.h"

#include "platform/gdi/codepage1252.h"

namespace sdl {

namespace {

void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // 1252 holds nothing beyond the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Decodes one UTF-8 character at `i`, advancing `i`; returns 0xFFFFFFFF for
// a broken sequence (one byte is skipped then).
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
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
    return 0xFFFFFFFF;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= text.size()) return 0xFFFFFFFF;
    const unsigned char next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return 0xFFFFFFFF;
    code = (code << 6) | (next & 0x3F);
    ++i;
  }
  return code;
}

}  // namespace

std::string Utf8From1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char32_t code = gdi::UnicodeFrom1252(static_cast<unsigned char>(c));
    if (code != 0 || c == '\0') AppendUtf8(out, code);
  }
  return out;
}

std::string Cp1252FromUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t code = NextCodePoint(text, i);
    if (code == 0xFFFFFFFF) continue;
    const int byte = gdi::Cp1252FromUnicode(code);
    if (byte >= 0) out += static_cast<char>(byte);
  }
  return out;
}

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
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace sdl
