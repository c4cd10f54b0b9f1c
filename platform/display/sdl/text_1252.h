// Text between the platform's ANSI set (Windows-1252) and the UTF-8 that
// the native display speaks (titles, typed text, the clipboard).
#pragma once

#include <string>

namespace sdl {

// Each 1252 byte as UTF-8; the five unassigned bytes are dropped.
std::string Utf8From1252(const std::string& text);
// Each UTF-8 character that 1252 holds as its byte; the rest (and broken
// sequences) are dropped.
std::string Cp1252FromUtf8(const std::string& text);

// Line breaks: the platform's programs use CR LF, the native clipboard LF.
std::string NativeLineBreaks(const std::string& text);    // CR LF -> LF
std::string PlatformLineBreaks(const std::string& text);  // lone LF -> CR LF

}  // namespace sdl
