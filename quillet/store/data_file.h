// The data file todo.db and its backup todo.bk, both in the current
// directory. The file is text: one item per line, CR LF after each line,
// in store order.
#pragma once

class TodoStore;

inline constexpr const char* kDataFileName = "todo.db";
inline constexpr const char* kBackupFileName = "todo.bk";
// The new content is written here first and moved into place when whole.
inline constexpr const char* kSaveFileName = "todo.tmp";
// The new backup is made here (a second name of todo.db) and then renamed
// over todo.bk, so that a backup that was there never goes missing.
inline constexpr const char* kNewBackupFileName = "todo.nbk";

// Fills the store afresh from todo.db: at most 1000 lines, each cut to 50
// characters, sorted, repeats dropped. A file that cannot be opened, and
// anything that is not a regular file (a pipe, a device), gives an empty
// store; a read error ends the program with the run-time error report.
void LoadStore(TodoStore& store);

// Writes the store to todo.db and keeps the previous todo.db as todo.bk.
// At every moment todo.db (or, where the file system has no second names for
// a file, todo.bk) holds a complete copy. A failure to write the new content
// leaves both files untouched and ends the program with the run-time error
// report. The new todo.db keeps the mode (and, as far as the process may,
// the owner) of the old one; when todo.db is a link, its target is replaced
// and todo.bk and todo.tmp are made beside the target. Saves into one folder
// take turns (a lock on the folder), so concurrent saves of several
// programs each write a whole file; one that waits more than ten seconds
// ends with run-time error 33.
void SaveStore(const TodoStore& store);
