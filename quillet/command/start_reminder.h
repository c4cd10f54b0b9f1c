// `quillet` without arguments: the reminder window in the data folder.
#pragma once

#include "quillet/command/command_table.h"

// Becomes libexec/quillet/quillet.exe of this installation, found relative
// to the command's own executable (so a moved installation works, and a
// build folder is never looked at); returns only on failure.
int StartReminder();
