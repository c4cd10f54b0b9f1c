/*
 * Pads numbers with blanks; the size test keeps the unsigned subtraction from wrapping.
 */
#include "quillet/calendar/fixed_text.h"

std::string RightAligned(long value, std::size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}
