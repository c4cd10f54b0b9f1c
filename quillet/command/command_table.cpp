/*
 * Holds the table that ties each subcommand's name and help text to its function, along with the
 * helpers the commands share for errors, paths and options.
 */
#include "quillet/command/command_table.h"

#include <cstdio>

#include "quillet/command/calendar_commands.h"
#include "quillet/command/item_commands.h"
#include "quillet/command/notify_command.h"

// The rows are static, so the returned span stays valid after the call.
std::span<const CommandRow> CommandTable() {
  static constexpr CommandRow kRows[] = {
      {"list", "[DATE | --due | --all]", "print a day's items (today when no DATE), the due items, or all", &ListCommand},
      {"add", "DATE TEXT...", "add an item", &AddCommand},
      {"delete", "DATE TEXT...", "delete the item of exactly that date and text", &DeleteCommand},
      {"export", "[FILE | -]", "write the items as an iCalendar file (standard output when no FILE or -)",
       &ExportCommand},
      {"import", "[--shorten] FILE | -",
       "add the dated to-dos and events of an iCalendar file (- for standard input); a text over 41 "
       "characters refuses the file unless --shorten cuts it",
       &ImportCommand},
      {"notify", "[on | off]", "announce due items on the desktop at login (on), no more (off), or say which", &NotifyCommand},
  };
  return kRows;
}

// Returns the exit code, so a command can print and leave in one statement.
int Refuse(const std::string& text) {
  std::fprintf(stderr, "quillet: %s\n", text.c_str());
  return kExitRefused;
}

int UsageError(const std::string& text) {
  std::fprintf(stderr, "quillet: %s (see quillet --help)\n", text.c_str());
  return kExitUsage;
}

std::optional<std::string> FromStartFolder(const CommandContext& context, const std::string& file,
                                           std::string& problem) {
  // The empty test comes first because file[0] is read next. Absolute names and "-" pass
  // unchanged, even when the start folder is unknown.
  if (file.empty() || file[0] == '/' || file == "-") return file;
  if (context.startFolder.empty()) {
    problem = "cannot tell where " + file + " is: the current folder cannot be found (" + context.startFolderError +
              "); give FILE as an absolute path";
    return std::nullopt;
  }
  return context.startFolder + "/" + file;
}

// A lone "-" is no option, as it stands for a standard stream.
bool IsOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }
