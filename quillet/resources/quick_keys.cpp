// "QUICK KEYS": the command table's function keys, without Shift, Ctrl or
// Alt, each giving the command of the button that carries the same label.
// In key order, F1 first.
#include <algorithm>

#include "quillet/resources/quillet_resources.h"
#include "quillet/resources/reminder_commands.h"

namespace {

AcceleratorResource KeysOfCommands() {
  AcceleratorResource keys;
  for (const ReminderCommand& command : kReminderCommands)
    if (command.Key) keys.push_back(ACCEL{FVIRTKEY, command.Key, static_cast<WORD>(command.Id)});
  std::sort(keys.begin(), keys.end(), [](const ACCEL& a, const ACCEL& b) { return a.key < b.key; });
  return keys;
}

}  // namespace

const AcceleratorResource kQuickKeys = KeysOfCommands();

namespace {
const CompiledResource registered{kQuickKeysName, kQuickKeys};
}  // namespace
