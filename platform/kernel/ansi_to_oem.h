// AnsiToOem: text in the platform's code page (code_page.h) turned into the
// file system's character set, UTF-8, for paths and for the text of files
// other programs of the system read. Under UTF-8 every whole character stays
// as it is; under Windows-1252 each byte is its character; under either, a
// byte that is no character of several bytes is read as its Windows-1252
// character, and the five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
// so that nothing is lost.
//
// OemToAnsi: the other way, UTF-8 (a file name, a message of the system) in
// the platform's code page. A character the code page cannot hold, and a
// byte that is no UTF-8, becomes `replacement` (or is dropped when it is 0).
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/code_page.h"

std::string AnsiToOem(std::string_view ansi);
std::string AnsiToOem(std::string_view ansi, CodePage page);

std::string OemToAnsi(std::string_view oem, char replacement);
std::string OemToAnsi(std::string_view oem, CodePage page, char replacement);
