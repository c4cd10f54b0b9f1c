// The subcommands of `quillet`, one row each: its name, the arguments it
// takes (for the usage text and the man page), what it does, and the
// function that runs it. A new subcommand is one more row.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "quillet/command/command_dates.h"

// Exit statuses of the command, the same rule for every subcommand. A
// command line of the wrong shape (an unknown command or option, arguments
// missing or too many) is a usage error; a request of the right shape that
// cannot be done (a DATE that is no date or lies outside the years todo.db
// holds, a text too long, todo.db full, unreadable or another program's, a
// FILE that cannot be read or written, or a relative one when the current
// folder cannot be found; output that cannot be written) is refused. Either writes one line
// on stderr that names the cause, and nothing is written.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

struct CommandContext {
  std::vector<std::string> arguments;  // after the subcommand's name
  CommandDate today;
  std::string startFolder;  // where the command was started: FILE arguments are from there
  // Why startFolder is empty: it cannot be known (the folder was removed,
  // say); empty when it is known.
  std::string startFolderError;
};

// A FILE argument as a path from the data folder (the current one by then);
// "-" (standard input or output) and an absolute path stay as they are. A
// relative FILE when the start folder cannot be known gives nothing, the
// one-line reason in `problem`: it would name a file elsewhere.
std::optional<std::string> FromStartFolder(const CommandContext& context, const std::string& file,
                                           std::string& problem);

// Whether an argument is written as an option: "-" and more ("-" alone is
// standard input or output; a FILE that begins with "-" is given as ./-x).
bool IsOption(const std::string& argument);

struct CommandRow {
  const char* name;
  const char* arguments;
  const char* summary;
  int (*run)(CommandContext& context);
};

std::span<const CommandRow> CommandTable();

// "quillet: <text>" on stderr and the status: the refusals of a subcommand.
int Refuse(const std::string& text);
// The same, followed by a pointer to --help: a command line not understood.
int UsageError(const std::string& text);
