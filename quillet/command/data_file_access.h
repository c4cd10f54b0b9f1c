// The command's way to todo.db: read through the store, written only
// through the store's SaveChange (folder lock, backup, whole file). A
// foreign todo.db, one that cannot be looked at or opened (a link loop, no
// permission), and an I/O error, are refusals with one line on stderr
// naming the cause.
#pragma once

#include <string>

#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

// Loads todo.db; false (after saying why) when it is another program's or
// cannot be read. A missing todo.db is an empty one.
bool LoadForCommand(TodoStore& store, DataFileState& state);

// Saves an edit made on the file as it is at the save. The edit gives false
// with `refusal` set to refuse: nothing is written. Gives the exit status.
int SaveForCommand(TodoStore& store, DataFileState& state, const std::function<bool(TodoStore&, std::string&)>& edit);

// The text of items (in the platform's code page, the file's: UTF-8, or
// Windows-1252 under PLATFORM_CODEPAGE=1252 or a locale that is not UTF-8)
// as the UTF-8 of the terminal and of iCalendar, and back.
std::string Utf8FromItem(std::string_view item);
// Characters the item cannot hold (under Windows-1252 those outside it;
// under either, line ends, Ctrl-Z, NUL and broken UTF-8) become '?';
// `replaced` tells whether any did.
std::string ItemFromUtf8(std::string_view text, bool& replaced);

// Says once on stderr that characters were replaced.
void NoteReplacedCharacters();

// The text limit of the item dialog, in characters (bytes under
// Windows-1252, one to four under UTF-8).
inline constexpr std::size_t kItemTextRoom = 41;
