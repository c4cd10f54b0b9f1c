// Dates on the command line and in calendar files, and the century of a
// two-digit year.
//
// Century rule: a two-digit year YY is the year ending in YY that lies in
// the 100 years from 50 years before the current year to 49 after it (in
// 2026: 1976 to 2075; 93 is 1993, 26 is 2026, 75 is 2075, 76 is 1976). It
// is the same for dates typed as MM/DD/YY and for the items' YY/MM/DD keys
// written to a calendar file; a calendar date outside that window cannot be
// stored as an item.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct CommandDate {
  int year = 0;  // four digits
  int month = 0;
  int day = 0;
  bool operator==(const CommandDate&) const = default;
};

int FullYear(int twoDigitYear, int currentYear);

// Whether the four-digit year lies in the window of the century rule.
bool YearStorable(int year, int currentYear);

bool IsRealDate(const CommandDate& date);
CommandDate NextDay(const CommandDate& date);

// MM/DD/YY (the dialog's form, one- or two-digit month and day), YYYY-MM-DD
// (ISO 8601), "today", "tomorrow". Nothing for anything else, or for a day
// that does not exist.
std::optional<CommandDate> ParseCommandDate(std::string_view text, const CommandDate& today);

// A DATE argument of a subcommand (list, add, delete alike): the day, or
// nothing with `problem` saying why it names no day todo.db can hold: it is
// no date of the forms above, or its year lies outside the century rule's
// window.
std::optional<CommandDate> StorableDate(std::string_view text, const CommandDate& today, std::string& problem);

// The item key YY/MM/DD of a date.
std::string DateKeyOf(const CommandDate& date);

// The date an item's key stands for (by the century rule), when its first
// 8 characters are a key of a real day in the stored form.
std::optional<CommandDate> DateOfItem(std::string_view item, int currentYear);
