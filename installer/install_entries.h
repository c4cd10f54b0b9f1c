// The two entries of the installer window as the installation reads them.
//
//   DirectoryTextFrom     the directory less one trailing backslash
//   HasCommandDelimiter   whether a text holds a character that would end
//                         a Program Manager command or parameter
#pragma once

#include <string>
#include <string_view>

// The most characters each entry holds.
inline constexpr int kDirectoryLimit = 63;
inline constexpr int kGroupLimit = 31;

std::string DirectoryTextFrom(std::string_view typed);

// [ ] ( ) , and " separate the commands and parameters of the group command.
bool HasCommandDelimiter(std::string_view text);
