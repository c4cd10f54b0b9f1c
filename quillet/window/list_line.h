// ListLine: the text of a list row, an item with its date shown month,
// day, year: characters 4-8, 3, 1-2, 9, then "- ", then 10 to the end.
// "93/12/24 Buy a tree" reads "12/24/93 - Buy a tree". Characters the item
// does not have are left out.
#pragma once

#include <string>
#include <string_view>

std::string ListLine(std::string_view item);
