// list, add and delete: the items of todo.db in the data folder (the
// current folder once the command has chosen it).
#pragma once

#include "quillet/command/command_table.h"

int ListCommand(CommandContext& context);
int AddCommand(CommandContext& context);
int DeleteCommand(CommandContext& context);
