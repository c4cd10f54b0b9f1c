/*
 * Converts item dates between their two forms by picking characters by position, and checks a
 * stored date field by field. The two conversions undo each other for 8-character texts and do not
 * check that the text is a date.
 */
#include "quillet/window/date_forms.h"

#include "quillet/store/todo_item.h"

namespace {

constexpr std::size_t kDateLength = 8;

// Characters of `text` by 1-based positions.
std::string Pick(std::string_view text, std::initializer_list<std::size_t> positions) {
  // Positions must lie between 1 and the text's length; nothing here checks them, so callers test
  // the length first.
  std::string out;
  for (std::size_t p : positions) out += text[p - 1];
  return out;
}

}  // namespace

std::string StoredToShown(std::string_view stored) {
  if (stored.size() < kDateLength) return std::string(stored);
  return Pick(stored, {4, 5, 3, 7, 8, 6, 1, 2});
}

std::string ShownToStored(std::string_view shown) {
  if (shown.size() < kDateLength) return std::string(shown);
  return Pick(shown, {7, 8, 3, 1, 2, 6, 4, 5});
}

bool ValidDate(std::string_view stored) {
  const TodoItem item(stored);
  const FieldValue month = ReadField(item, DateField::Month);
  const FieldValue day = ReadField(item, DateField::Day);
  const FieldValue year = ReadField(item, DateField::Year);
  if (!month.ok || !day.ok || !year.ok) return false;
  if (month.value < 1 || month.value > 12 || day.value < 1 || day.value > 31) return false;
  const bool thirtyDays = month.value == 4 || month.value == 6 || month.value == 9 || month.value == 11;
  if (thirtyDays && day.value > 30) return false;
  if (month.value == 2) {
    if (day.value > 29) return false;
    // Works on the two-digit year: 92 and 00 allow the 29th, 93 leaves 1 and is refused.
    if (day.value == 29 && year.value % 4 != 0) return false;
  }
  return true;
}
