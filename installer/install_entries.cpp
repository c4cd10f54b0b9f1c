/*
 * Works on the text alone: "C:\A\\" keeps one trailing backslash, and empty text passes both
 * functions.
 */
#include "installer/install_entries.h"

std::string DirectoryTextFrom(std::string_view typed) {
  if (!typed.empty() && typed.back() == '\\') typed.remove_suffix(1);
  return std::string(typed);
}

bool HasCommandDelimiter(std::string_view text) {
  return text.find_first_of("[]()\",") != std::string_view::npos;
}
