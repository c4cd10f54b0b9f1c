/*
 * Sets, copies and frees an item's text, orders texts, and reads numbers out of them. Construction
 * and assignment both go through SetText, which picks inline or heap storage; the flag it sets
 * tells the destructor whether to free. ReadNumber reports bad input through a default FieldValue.
 */
#include "quillet/store/todo_item.h"

#include <cstring>

#include "platform/kernel/code_page.h"

static_assert(kTodoItemBytes <= 255, "the length is one byte");

TodoItem& TodoItem::operator=(const TodoItem& other) {
  if (this != &other) SetText(other.Text());
  return *this;
}

static_assert(sizeof(TodoItem) <= 56, "the size of the period's block");

TodoItem::~TodoItem() {
  if (wide_) delete[] Heap();
}

void TodoItem::SetText(std::string_view text) {
  const std::size_t length = BytesOfChars(text, kTodoItemRoom);
  // Once wide, an item stays wide, even for a short text. A source over 54 bytes cannot be this
  // item's own inline text, so the pointer may overwrite room_.
  if (length > kInlineBytes && !wide_) {
    char* heap = new char[kTodoItemBytes];
    std::memcpy(room_, &heap, sizeof heap);
    wide_ = true;
  }
  length_ = static_cast<std::uint8_t>(length);
  // A text may be the item's own (a part of Text()): memmove.
  if (length > 0) std::memmove(wide_ ? Heap() : room_, text.data(), length);
}

int CompareTexts(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  // memcmp compares bytes as unsigned char.
  const int bytes = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (bytes != 0) return bytes;
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

namespace {

int DigitValue(char c, int base) {
  // 16 fails the range test in either base, so it marks a non-digit.
  int value = 16;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

FieldValue ReadNumber(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  int base = 10;
  if (at < text.size() && text[at] == '$') {
    base = 16;
    ++at;
  }
  if (at == text.size()) return {};
  // A 16-bit number: decimal up to 32767 (32768 with a minus), hexadecimal
  // up to $FFFF, whose upper half reads as negative.
  const long limit = base == 16 ? 0xFFFF : (negative ? 32768 : 32767);
  long value = 0;
  for (; at < text.size(); ++at) {
    const int digit = DigitValue(text[at], base);
    if (digit < 0) return {};
    value = value * base + digit;
    // Checking after each digit keeps value from overflowing, however long the input.
    if (value > limit) return {};
  }
  // "$FFFF" gives 65535, which the cast turns into -1; "-32768" just fits.
  return {static_cast<std::int16_t>(negative ? -value : value), true};
}
