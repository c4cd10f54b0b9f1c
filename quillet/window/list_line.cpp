#include "quillet/window/list_line.h"

namespace {

// Characters `first` to `last` (1-based, inclusive) that the item has.
std::string_view Chars(std::string_view item, std::size_t first, std::size_t last) {
  if (first > item.size()) return {};
  return item.substr(first - 1, last - first + 1);
}

}  // namespace

std::string ListLine(std::string_view item) {
  std::string line;
  line.reserve(item.size() + 2);
  line += Chars(item, 4, 8);
  line += Chars(item, 3, 3);
  line += Chars(item, 1, 2);
  line += Chars(item, 9, 9);
  line += "- ";
  line += Chars(item, 10, item.size());
  return line;
}
