// Text between the platform's code page (platform/kernel/code_page.h) and
// the UTF-8 that the native display speaks (titles, typed text, the
// clipboard).
#pragma once

#include <string>

namespace sdl {

// The platform's text as UTF-8: under UTF-8 as it is (a byte that is no
// UTF-8 sequence as its Windows-1252 character), under Windows-1252 each
// byte's character; the five unassigned 1252 bytes are dropped.
std::string Utf8FromPlatform(const std::string& text);
// Native UTF-8 as the platform's text: every character under UTF-8, those
// Windows-1252 holds under it; the rest (and broken sequences) are dropped.
std::string PlatformFromUtf8(const std::string& text);

// Line breaks: the platform's programs use CR LF, the native clipboard LF.
std::string NativeLineBreaks(const std::string& text);    // CR LF -> LF
std::string PlatformLineBreaks(const std::string& text);  // lone LF -> CR LF

}  // namespace sdl
