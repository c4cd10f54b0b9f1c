/*
 * Builds the help text from CommandTable, so a new row appears here without a change to this code.
 * The two option rows, which are not in the table, go through the same formatter to keep the
 * columns in line.
 */
#include "quillet/command/command_usage.h"

#include <cstdio>

#include "quillet/command/command_table.h"

namespace {

std::string Row(const std::string& call, const std::string& summary) {
  char row[512];
  // A call shorter than 30 characters is padded to that width; a longer one is kept whole and
  // pushes its summary to the right. A row that does not fit the buffer is cut at 511 bytes, its
  // line end included.
  std::snprintf(row, sizeof row, "  %-30s %s\n", call.c_str(), summary.c_str());
  return row;
}

}  // namespace

std::string UsageText(int currentYear) {
  std::string text =
      "Usage: quillet [COMMAND [ARGUMENTS]]\n\n"
      "Without a command, starts the reminder window. Commands:\n";
  for (const CommandRow& row : CommandTable()) text += Row(std::string(row.name) + " " + row.arguments, row.summary);
  text += Row("--help", "print this text") + Row("--version", "print the version") + "\n";
  // The range is worked out from the year given: 2025 prints 1975 to 2074, a hundred years, so
  // each two-digit year names exactly one.
  text += "DATE is MM/DD/YY, YYYY-MM-DD, today or tomorrow. A two-digit year is the one\n"
          "from 50 years before the current year to 49 after it (" +
          std::to_string(currentYear - 50) + " to " + std::to_string(currentYear + 49) +
          ");\n"
          "a date of another year cannot be stored. FILE - is standard input (import)\n"
          "or standard output (export).\n"
          "The data folder: QUILLET_DIR; else the current folder when its todo.db is a\n"
          "reminder file; else $XDG_DATA_HOME/quillet (~/.local/share/quillet).\n"
          "Exit status: 0 done; 1 refused, with the reason on stderr and nothing written\n"
          "(a DATE that is no date or of another year, a text too long, todo.db full,\n"
          "unreadable or another program's, a FILE that cannot be read or written);\n"
          "2 a command line not understood (an unknown command or option, arguments\n"
          "missing or too many), with one line on stderr.\n";
  return text;
}
