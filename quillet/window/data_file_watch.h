// The window's side of other writers of todo.db (the command line, an
// editor, a sync tool): on every clock tick, while no dialog or message box
// is open, one stat tells whether todo.db changed; if so the store is read
// again and the lists show the file within the tick (200 ms). The item
// selected before stays selected where it moved to, or ends with it. Saves
// read the file again themselves (SaveChange), so nothing another writer
// did is lost even while a dialog is open.
//
// A todo.db that is another program's file, or one that cannot be saved
// without losing text (KeptFile), is said once, in a message box naming
// it; the reminder then works without saving.
#pragma once

#include "platform/platform.h"

struct ReminderState;

// Called on every clock tick of the main window `owner`.
void WatchDataFile(ReminderState& state, HWND owner);

// The message box about a foreign todo.db, once per run.
void ReportForeignDataFile(ReminderState& state, HWND owner);
// The message box about a todo.db kept as it is, once per run.
void ReportKeptDataFile(ReminderState& state, HWND owner);
