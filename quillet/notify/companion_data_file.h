// todo.db as the companion reads it: through the store's own loading, never
// written. A read error, which ends the reminder with its run-time error
// report, and a todo.db that cannot be looked at or opened, which the
// reminder shows as no items, are here one line on stderr and the companion
// goes on: it reads the file again at its next change. Another program's todo.db is said
// once, and announced as no items.
#pragma once

#include "quillet/store/data_file.h"

class TodoStore;

enum class DataFileRead {
  Unchanged,  // the file is as it was read last
  Read,       // the store is the file as it is now
  Failed,     // a read error: the store holds what was read before it
};

// Reads todo.db of the current folder; `first` reads it whatever its stamp.
DataFileRead ReadCompanionDataFile(TodoStore& store, DataFileState& state, bool first);
