// quillet: the reminder's command. Without arguments it starts the reminder
// window in the data folder (data_folder.h); with a subcommand it lists,
// adds, deletes, exports or imports items of that folder's todo.db, through
// the store's own reading and saving, as the window does.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/runtime_error.h"
#include "quillet/command/command_table.h"
#include "quillet/command/command_usage.h"
#include "quillet/command/data_folder.h"
#include "quillet/command/dos_error_text.h"
#include "quillet/command/start_reminder.h"

namespace {

void PrintUsage() { std::fputs(UsageText(DosGetDate().year).c_str(), stdout); }

// An I/O error of the store: one line, a refusal.
void ReportIoError(int errorNumber) {
  std::fprintf(stderr, "quillet: cannot read or write todo.db: %s\n", DosErrorText(errorNumber).c_str());
  std::fflush(nullptr);
  std::_Exit(kExitRefused);
}

// Makes the data folder the current folder (made when missing).
bool EnterDataFolder() {
  const std::optional<std::string> folder =
      ChooseDataFolder([](const char* name) { return std::getenv(name); }, CurrentFolderHoldsReminderFile());
  if (!folder) return Refuse("no data folder: neither QUILLET_DIR, XDG_DATA_HOME nor HOME is set") == 0;
  std::error_code error;
  std::filesystem::create_directories(*folder, error);
  if (!error) std::filesystem::current_path(*folder, error);
  if (error) return Refuse("cannot use the data folder " + *folder + ": " + error.message()) == 0;
  return true;
}

// What the command printed must have reached its standard output (not a
// full disk, say): a run that lost it is refused, never done.
int WithOutputChecked(int status) {
  if (status == kExitDone && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    return Refuse("cannot write to standard output");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.empty()) return EnterDataFolder() ? StartReminder() : kExitRefused;
  const std::string& name = arguments[0];
  if (name == "--help" || name == "-h") {
    PrintUsage();
    return WithOutputChecked(kExitDone);
  }
  if (name == "--version") {
    std::printf("quillet %s\n", QUILLET_VERSION);
    return WithOutputChecked(kExitDone);
  }
  for (const CommandRow& row : CommandTable()) {
    if (name != row.name) continue;
    SetRunTimeErrorReporter(&ReportIoError);
    // Where the command was started, before it enters the data folder: the
    // current folder may be gone (removed while a shell was in it), which
    // the context says, so that no relative FILE is taken from elsewhere.
    std::error_code error;
    const std::string startFolder = std::filesystem::current_path(error).string();
    if (!EnterDataFolder()) return kExitRefused;
    const DosDate now = DosGetDate();
    CommandContext context{std::vector<std::string>(arguments.begin() + 1, arguments.end()),
                           CommandDate{now.year, now.month, now.day}, error ? "" : startFolder,
                           error ? error.message() : ""};
    return WithOutputChecked(row.run(context));
  }
  return UsageError(name.starts_with("-") ? "unknown option '" + name + "'" : "unknown command '" + name + "'");
}
