// Keys and text as spy takes them on its command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace spy {

// A key chord such as "ENTER", "F5", "a", "ALT+F4", "CTRL+SHIFT+TAB" or a
// number ("0x0D"): the virtual keys to press in order (modifiers first) and
// release in reverse. Nothing for a name it does not know.
std::optional<std::vector<UINT>> ParseChord(const std::string& chord);

// UTF-8 text (the terminal's) in the platform's code page, as the display
// would type it: as it is under UTF-8, as Windows-1252 bytes under that set;
// characters the code page cannot hold and bytes that are no UTF-8 become '?'.
std::string TextInCodePage(const std::string& text);

// A number in decimal or 0x hexadecimal, within [min, max].
std::optional<long> ParseNumber(const std::string& text, long min, long max);

}  // namespace spy
