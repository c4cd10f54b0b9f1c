// todo.db that is another program's file: never shown as items, never
// written over, no todo.bk made from it. Reminder files of every kind
// (written by the reminder, period files, hand-edited ones) read as before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/reminder_file_check.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

using namespace std::string_literals;

// The bytes are a std::string and not a C string because several cases hold NULs; their literals
// carry the s suffix, without which the text would end at the first NUL.
struct FileCase {
  const char* what;
  std::string bytes;
  bool foreign;
};

// Built once, on the first call, and shared by the tests below. "\x7f" "ELF" is written as two
// literals because E is a hexadecimal digit and would otherwise be taken into the escape.
const std::vector<FileCase>& Cases() {
  static const std::vector<FileCase> cases = {
      {"SQLite header", "SQLite format 3\0\x10\0\x01\x01\0@  "s, true},
      {"SQLite header alone, cut short", "SQLite format 3", true},
      {"a NUL among dated lines", "93/12/24 a\r\n93/12/25 b\0c\r\n"s, true},
      {"ELF header", "\x7f" "ELF\x02\x01\x01", true},
      {"zip header", "PK\x03\x04 93/12/24 x\r\n", true},
      {"another tool's list with LF line ends", "buy milk\nwater plants\n", true},
      {"one long run of text", std::string(20000, 'x'), true},
      {"LF-only text (read as one line) not beginning with a date", "note\n93/12/24 x\n", true},
      {"empty file", "", false},
      {"written by the reminder", "93/12/24 a\r\n93/12/25 b\r\n", false},
      {"hand-edited, no dated line, CR LF", "a\r\nb\r\n", false},
      {"period file padded after its Ctrl-Z", "93/12/24 a\r\n\x1a\0\0\0\x1a"s, false},
      {"date with blanks and a sign", " 1/+2/ 3 x\r\n", false},
      {"malformed date, CR LF", "xx/03/05 Which year?\r\n", false},
      {"LF-only file that begins with a date", "93/12/24 b\na\n", false},
      {"NUL only after the Ctrl-Z", "93/12/24 a\x1a\0"s, false},
  };
  return cases;
}

TEST(ForeignFile, TheRuleTellsAnotherProgramsFileFromAReminderFile) {
  for (const FileCase& c : Cases()) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    TodoStore store;
    DataFileState state;
    LoadStore(store, state);
    EXPECT_EQ(state.foreign, c.foreign) << c.what;
    // The count is checked for foreign files only: a reminder file may rightly give no items too,
    // as the empty one does.
    if (c.foreign) {
      EXPECT_EQ(store.ItemCount(), 0) << c.what << ": another program's bytes are no items";
    }
  }
}

TEST(ForeignFile, IsNeverWrittenOverAndGivesNoBackup) {
  for (const FileCase& c : Cases()) {
    if (!c.foreign) continue;
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    TodoStore store;
    DataFileState state;
    LoadStore(store, state);
    // Set by the change itself, so that a value still false afterwards shows that SaveChange
    // turned the file down before it ran the change, not after.
    bool edited = false;
    const SaveOutcome outcome = SaveChange(store, state, [&](TodoStore& s) {
      edited = true;
      s.InsertItem(std::make_unique<TodoItem>("26/12/24 Buy gifts"));
      return true;
    });
    EXPECT_EQ(outcome, SaveOutcome::ForeignFile) << c.what;
    EXPECT_FALSE(edited) << c.what;
    // Compared byte for byte, NULs included, since a file of the same length could still have been
    // rewritten.
    EXPECT_EQ(ReadBytes(kDataFileName), c.bytes) << c.what;
    EXPECT_FALSE(std::filesystem::exists(kBackupFileName)) << c.what;
    EXPECT_FALSE(std::filesystem::exists(kSaveFileName)) << c.what;
  }
}

// A real SQLite database, as Debian's python3 makes it.
TEST(ForeignFile, ASqliteDatabaseStaysByteIdentical) {
  ScratchFolder dir;
  // The quotes pass through three readers: \\\" in C++ is \" for the shell, which hands Python a
  // plain double quote. Python needs those around the insert statement because its SQL values
  // stand in single quotes.
  const int made = std::system(
      "/usr/bin/python3 -c \"import sqlite3; c = sqlite3.connect('todo.db'); "
      "c.execute('create table todo (id integer primary key, due text, what text)'); "
      "c.execute(\\\"insert into todo (due, what) values ('2026-12-24', 'Buy gifts')\\\"); c.commit()\"");
  ASSERT_EQ(made, 0);
  const std::string before = ReadBytes(kDataFileName);
  // ReadBytes gives the text "<missing>" for a file that is not there, so without this check two
  // missing files would compare equal below. A SQLite database is longer than its 100-byte header.
  ASSERT_GT(before.size(), 100u);
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  EXPECT_TRUE(state.foreign);
  // The change returns true, so the outcome can only come from the file and not from a refused
  // change.
  EXPECT_EQ(SaveChange(store, state, [](TodoStore&) { return true; }), SaveOutcome::ForeignFile);
  EXPECT_EQ(ReadBytes(kDataFileName), before);
  EXPECT_FALSE(std::filesystem::exists(kBackupFileName));
}

TEST(ForeignFile, DateKeysAreReadAsTheDialogWritesThem) {
  struct KeyCase {
    const char* line;
    bool dated;
  };
  // Month and day must be in range: 13, 00 and day 32 fail, and "93/12/2" is one character short.
  // The separator may be a dash. Letters alone fail, yet "$F/$C/$1" passes; with $ as a
  // hexadecimal mark, C is month 12 and 1 is day 1.
  const KeyCase cases[] = {
      {"93/12/24 x", true}, {"93-01-05 x", true}, {"00/02/29", true},  {"93/13/01 x", false},
      {"93/00/10", false},  {"93/12/32", false},  {"93/12/2", false},  {"ab/12/24", false},
      {"", false},          {"$F/$C/$1", true},
  };
  // The quotes around the line keep the empty case visible in a failure message.
  for (const KeyCase& c : cases) EXPECT_EQ(BeginsWithDateKey(c.line), c.dated) << '"' << c.line << '"';
}

}  // namespace
