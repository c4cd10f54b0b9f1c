#include "quillet/store/reminder_file_check.h"

#include "quillet/store/todo_item.h"

namespace {

// Headers of formats that are never a reminder file. Most also hold a NUL
// early on; the header says so even in a short file.
constexpr std::string_view kBinaryHeaders[] = {
    {"SQLite format 3", 15}, {"\x7f" "ELF", 4}, {"PK\x03\x04", 4}, {"\x1f\x8b", 2}, {"%PDF-", 5}, {"\x89PNG", 4},
};

}  // namespace

void ReminderFileCheck::FeedBytes(std::string_view block) {
  // Only the text before the first Ctrl-Z is the file's content; a period
  // editor may pad the rest with anything.
  block = block.substr(0, block.find('\x1a'));
  if (block.find('\0') != std::string_view::npos) binary_ = true;
  // The first block read is 8192 bytes, or the whole file.
  if (first_) {
    for (std::string_view header : kBinaryHeaders)
      if (block.substr(0, header.size()) == header) binary_ = true;
  }
  first_ = false;
  if (block.find('\r') != std::string_view::npos) sawCr_ = true;
}

void ReminderFileCheck::FeedLine(std::string_view line) {
  sawLine_ = true;
  if (!sawDatedLine_ && BeginsWithDateKey(line)) sawDatedLine_ = true;
}

bool BeginsWithDateKey(std::string_view line) {
  if (line.size() < 8) return false;
  const TodoItem key(line.substr(0, 8));
  const FieldValue year = ReadField(key, DateField::Year);
  const FieldValue month = ReadField(key, DateField::Month);
  const FieldValue day = ReadField(key, DateField::Day);
  return year.ok && month.ok && day.ok && month.value >= 1 && month.value <= 12 && day.value >= 1 &&
         day.value <= 31;
}
