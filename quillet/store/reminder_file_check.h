// Whether a todo.db is plainly another program's file, so that the reminder
// never writes over it (a common name: a SQLite database, another tool's
// list). A file is foreign when, in the text the reminder reads (up to the
// first Ctrl-Z, at most the lines it loads), any of these holds:
//   - it holds a NUL byte (no text file does);
//   - it begins with the header of a binary format (SQLite, ELF, zip, gzip,
//     PDF, PNG);
//   - it has lines, not one of them begins with a date key (8 characters
//     whose year, month and day fields read as numbers, the month 1 to 12
//     and the day 1 to 31: the dialog makes every item so), and not one
//     ends at a CR, the line end of every file the reminder writes: a list
//     of another program with LF line ends, or one long run of text.
// An empty file is a reminder file (an empty store saves as one). Files the
// reminder wrote and period files are DOS text without NUL, so they read
// as before, even with no dated line (items edited in by hand).
#pragma once

#include <cstddef>
#include <string_view>

class ReminderFileCheck {
 public:
  // The text as read, block by block, up to the end of what is loaded.
  void FeedBytes(std::string_view block);
  // Every line handed to the store.
  void FeedLine(std::string_view line);
  bool Foreign() const { return binary_ || (sawLine_ && !sawDatedLine_ && !sawCr_); }

 private:
  bool binary_ = false;
  bool sawLine_ = false;
  bool sawDatedLine_ = false;
  bool first_ = true;
  bool sawCr_ = false;
};

// Whether a line begins with a date key, by the rule above.
bool BeginsWithDateKey(std::string_view line);
