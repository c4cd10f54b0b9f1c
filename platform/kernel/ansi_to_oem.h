// AnsiToOem: text in the platform's character set, Windows-1252, turned into
// the file system's character set, UTF-8. The five bytes that Windows-1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control
// characters of the same number, so that nothing is lost.
#pragma once

#include <string>
#include <string_view>

std::string AnsiToOem(std::string_view ansi);
