// One to-do line: a text of 0 to 50 characters kept in its own block, so
// that it can be given a new text in place. Items made by the reminder begin
// with their DateKey (YY/MM/DD), a blank and the text; items read from the
// data file are kept as they are, whatever they hold.
//
// A character is one byte under the platform's Windows-1252 and one to
// four under its UTF-8 (platform/kernel/code_page.h): an item then holds up
// to 200 bytes. The block keeps up to 54 bytes itself, every item of the
// period and any ASCII one, at the size of the period's block; a longer
// text gets room for all 50 characters on the heap, once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

constexpr std::size_t kTodoItemRoom = 50;    // characters
constexpr std::size_t kTodoItemBytes = 200;  // the most bytes 50 characters take

class TodoItem {
 public:
  explicit TodoItem(std::string_view text = {}) { SetText(text); }
  TodoItem(const TodoItem& other) : TodoItem(other.Text()) {}
  TodoItem& operator=(const TodoItem& other);
  ~TodoItem();

  // Keeps the first 50 characters of a longer text, in the platform's
  // code page.
  void SetText(std::string_view text);
  std::string_view Text() const { return {wide_ ? Heap() : room_, length_}; }

 private:
  // 54 bytes and the two below: 56 in all, the allocation of the period's
  // 50-byte block.
  static constexpr std::size_t kInlineBytes = 54;

  // While wide_, room_ begins with the pointer to kTodoItemBytes.
  char* Heap() const {
    char* heap = nullptr;
    std::memcpy(&heap, room_, sizeof heap);
    return heap;
  }

  char room_[kInlineBytes];
  std::uint8_t length_ = 0;  // bytes
  bool wide_ = false;
};

// The store's only order: bytes compared as unsigned values; a text that is
// the beginning of a longer one comes first. Negative, zero or positive.
int CompareTexts(std::string_view a, std::string_view b);

// The date fields of an item: the two characters at positions 1-2, 4-5, 7-8.
enum class DateField { Year, Month, Day };

struct FieldValue {
  std::int16_t value = 0;  // 0 when the reading fails
  bool ok = false;
};

// Reads a date field as a whole number: leading blanks, an optional sign,
// then decimal digits or "$" and hexadecimal digits, and nothing after them.
// Characters past the end of the item are absent.
// The same reading rule on any text (for tests and for the item dialog).
FieldValue ReadNumber(std::string_view text);

inline FieldValue ReadField(const TodoItem& item, DateField field) {
  const std::size_t start = field == DateField::Year ? 0 : (field == DateField::Month ? 3 : 6);
  const std::string_view text = item.Text();
  // Two decimal digits, the form of every item the reminder makes, are read
  // at once: the month panes read three fields of every item for every day.
  if (start + 2 <= text.size()) {
    const unsigned tens = static_cast<unsigned char>(text[start]) - unsigned{'0'};
    const unsigned units = static_cast<unsigned char>(text[start + 1]) - unsigned{'0'};
    if (tens < 10 && units < 10) return {static_cast<std::int16_t>(tens * 10 + units), true};
  }
  return ReadNumber(start < text.size() ? text.substr(start, 2) : std::string_view{});
}
