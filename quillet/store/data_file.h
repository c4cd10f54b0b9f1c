// The data file todo.db and its backup todo.bk, both in the current
// directory. The file is text: one item per line, CR LF after each line,
// in store order.
#pragma once

#include <functional>
#include <string>

#include "platform/kernel/dos_file.h"

class TodoStore;

inline constexpr const char* kDataFileName = "todo.db";
inline constexpr const char* kBackupFileName = "todo.bk";
// The new content is written here first and moved into place when whole.
inline constexpr const char* kSaveFileName = "todo.tmp";
// The new backup is made here (a second name of todo.db) and then renamed
// over todo.bk, so that a backup that was there never goes missing.
inline constexpr const char* kNewBackupFileName = "todo.nbk";

// Why a reminder file is read but never written back: saving what was
// read would lose text the file holds.
enum class KeptFile {
  No,
  // Lines that end in a LF alone (another system's line ends) are one line
  // to the reading rules; one longer than an item was cut, and the lines
  // after its first 50 characters would go.
  JoinedLines,
  // Valid UTF-8 with characters beyond ASCII, read where the platform's
  // code page is Windows-1252: its items were cut by bytes, and text typed
  // here would mix the two character sets.
  Utf8Text,
};

// What a program knows of todo.db as it last read or wrote it.
struct DataFileState {
  DosFileStamp stamp;    // the version of todo.db read or written last
  bool foreign = false;  // it is plainly another program's file
                         // (reminder_file_check.h): never written over
  KeptFile kept = KeptFile::No;  // its items are shown but never saved back
  // Why the last load read nothing from a todo.db that may be there: the
  // look at it (a link loop, a file where a folder should be, an I/O error)
  // or its opening failed. DOS_OK when it was read, or is not there.
  WORD readError = DOS_OK;
};

// Fills the store afresh from todo.db: at most 1000 lines, each cut to 50
// characters, sorted, repeats dropped. A file that cannot be looked at or
// opened, and anything that is not a regular file (a pipe, a device), gives
// an empty store, the cause in `state.readError`; so does a foreign file,
// which `state` then marks. A read error ends the program with the run-time
// error report.
void LoadStore(TodoStore& store, DataFileState& state);
void LoadStore(TodoStore& store);

// Whether the file `name` can be read and is not another program's file.
bool ReadsAsReminderFile(const std::string& name);

// Whether todo.db is no longer the version `state` holds: another program
// saved, an editor or a sync tool wrote it, or it was removed. One stat;
// one that fails (an I/O error, a link loop) tells of no change, and the
// next call looks again.
bool DataFileChanged(const DataFileState& state);

// Loads todo.db again when it changed; tells whether it did.
bool ReloadIfChanged(TodoStore& store, DataFileState& state);

enum class SaveOutcome {
  Saved,        // the change is in todo.db; todo.bk holds the file before it
  Refused,      // the edit refused the change; nothing written
  ForeignFile,  // todo.db is another program's file; nothing written
  KeptAsItIs,   // saving todo.db would lose text (state.kept says why); nothing written
};

// Changes the store and saves it as one step against other writers: under
// the folder lock of the save, todo.db is read again (so the store becomes
// the file as it is now, whoever wrote it since), then `edit` changes
// the store (returning false refuses: nothing is written), then the store
// is saved as SaveStore does. A change another program made is so never
// lost. A foreign or kept todo.db is left as it is: no todo.bk, no todo.db. A
// todo.db that cannot be looked at, or is a plain file that cannot be
// opened for the re-read, ends the program with the run-time error report,
// nothing written (a folder,
// pipe or device there reads as empty, as LoadStore reads it).
using StoreEdit = std::function<bool(TodoStore&)>;
SaveOutcome SaveChange(TodoStore& store, DataFileState& state, const StoreEdit& edit);

// Writes the store to todo.db and keeps the previous todo.db as todo.bk.
// At every moment todo.db (or, where the file system has no second names for
// a file, todo.bk) holds a complete copy. A failure to write the new content
// leaves both files untouched and ends the program with the run-time error
// report. The new todo.db keeps the mode (and, as far as the process may,
// the owner) of the old one; when todo.db is a link, its target is replaced
// and todo.bk and todo.tmp are made beside the target. Saves into one folder
// take turns (a lock on the folder), so concurrent saves of several
// programs each write a whole file; one that waits more than ten seconds
// ends with run-time error 33. It writes the store as it is given, over
// whatever todo.db holds: programs save their changes through SaveChange,
// which reads the file first and never writes over another program's.
void SaveStore(const TodoStore& store);
