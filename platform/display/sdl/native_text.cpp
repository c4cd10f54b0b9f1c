#include "platform/display/sdl/native_text.h"

#include "platform/kernel/code_page.h"

namespace sdl {

std::string Utf8FromPlatform(const std::string& text) { return Utf8FromAnsi(text); }

std::string PlatformFromUtf8(const std::string& text) { return AnsiFromUtf8(text); }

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
