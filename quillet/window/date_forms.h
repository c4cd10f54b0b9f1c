// Dates in the two forms of the item dialog: stored YY/MM/DD (sorts by
// date) and shown MM/DD/YY. The conversions move two-character groups;
// the separators (characters 3 and 6) stay where they are, whatever they
// are. ValidDate checks the stored form.
#pragma once

#include <string>
#include <string_view>

// 8 characters each way: "93/12/24" <-> "12/24/93". A text shorter than 8
// characters is given back as it is.
std::string StoredToShown(std::string_view stored);
std::string ShownToStored(std::string_view shown);

// Year (characters 1-2), month (4-5) and day (7-8) read as numbers (leading
// blanks, a sign, or "$" and hexadecimal digits); month 1 to 12, day within
// the month, 29 February only in a year that is a multiple of 4.
bool ValidDate(std::string_view stored);
