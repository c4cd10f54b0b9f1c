// ItemFields: what the item dialog shows and reads back, kept from one
// dialog to the next (a dialog opened again after an invalid date shows
// the user's entries), with the item that edit and delete act on.
#pragma once

#include <cstddef>
#include <string>

#include "quillet/calendar/fixed_text.h"

// The text field takes 41 characters, of one to four bytes each (UTF-8).
inline constexpr std::size_t kTextFieldChars = 41;
using TextFieldText = FixedText<4 * kTextFieldChars>;

struct ItemFields {
  FixedText<8> DateField;  // MM/DD/YY
  TextFieldText TextField;  // the item's text after the date and the blank
  std::string Target;       // edit and delete: the item taken when the flow began
};
