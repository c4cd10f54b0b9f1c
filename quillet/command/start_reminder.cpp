/*
 * Replaces the running command with the reminder program found by a fixed path from the command's
 * own folder; a successful replacement does not come back, so each return is a refusal.
 */
#include "quillet/command/start_reminder.h"

#include <filesystem>

#include "platform/kernel/process_replace.h"
#include "platform/kernel/program_launch.h"

int StartReminder() {
  const std::string own = ProgramFolder();
  if (own.empty()) return Refuse("cannot tell where this command is installed");
  const std::string reminder = own + "/" + QUILLET_BIN_TO_PROGRAMS + "/quillet.exe";
  std::error_code error;
  if (!std::filesystem::is_regular_file(reminder, error))
    return Refuse("the reminder is not installed beside this command: no " + reminder);
  return Refuse("cannot start " + reminder + ": " + ReplaceProcessWith(reminder, {}));
}
