// `quillet notify [on | off]`: the companion quillet-notify, which announces
// due items on the desktop, switched on for every login (the user's
// autostart entry, and the companion started now) or off (the entry removed,
// the companion ended); without an argument, which it is. Each is
// idempotent.
#pragma once

#include "quillet/command/command_table.h"

int NotifyCommand(CommandContext& context);
