// list, add and delete: the items of todo.db in the data folder (the
// current folder once the command has chosen it). Each reads its DATE
// alike (StorableDate of command_dates.h): one that is no date or of a year
// todo.db cannot hold is refused; an unknown option is a usage error.
#pragma once

#include "quillet/command/command_table.h"

int ListCommand(CommandContext& context);
int AddCommand(CommandContext& context);
int DeleteCommand(CommandContext& context);
