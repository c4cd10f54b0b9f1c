// Dates on the command line and the century of a two-digit year: every form
// the command takes, what it refuses, and the century rule the same both
// ways (an item's key read back gives the date it was made from).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "quillet/command/command_dates.h"

namespace {

std::string Shown(const std::optional<CommandDate>& date) {
  if (!date) return "nothing";
  return std::to_string(date->year) + "-" + std::to_string(date->month) + "-" + std::to_string(date->day);
}

struct ParseCase {
  const char* text;
  CommandDate today;
  std::optional<CommandDate> date;
};

TEST(CommandDates, ReadsTheDialogsFormIsoAndTheDayWords) {
  const CommandDate dec18{2026, 12, 18};
  const ParseCase cases[] = {
      {"12/24/26", dec18, CommandDate{2026, 12, 24}},
      {"1/5/93", dec18, CommandDate{1993, 1, 5}},
      {"01/05/93", dec18, CommandDate{1993, 1, 5}},
      {"12/31/75", dec18, CommandDate{2075, 12, 31}},
      {"01/01/76", dec18, CommandDate{1976, 1, 1}},
      {"02/29/24", dec18, CommandDate{2024, 2, 29}},
      {"02/29/00", dec18, CommandDate{2000, 2, 29}},
      {"2026-12-24", dec18, CommandDate{2026, 12, 24}},
      {"1850-03-01", dec18, CommandDate{1850, 3, 1}},  // read; whether it can be stored is YearStorable's
      {"2024-02-29", dec18, CommandDate{2024, 2, 29}},
      {"today", dec18, dec18},
      {"tomorrow", dec18, CommandDate{2026, 12, 19}},
      {"tomorrow", CommandDate{2026, 12, 31}, CommandDate{2027, 1, 1}},
      {"tomorrow", CommandDate{2028, 2, 28}, CommandDate{2028, 2, 29}},
      {"tomorrow", CommandDate{2026, 2, 28}, CommandDate{2026, 3, 1}},
      // Refused: days that do not exist, other forms, stray characters.
      {"02/29/26", dec18, std::nullopt},
      {"2026-02-29", dec18, std::nullopt},
      {"13/01/26", dec18, std::nullopt},
      {"00/10/26", dec18, std::nullopt},
      {"12/00/26", dec18, std::nullopt},
      {"04/31/26", dec18, std::nullopt},
      {"12/24/2026", dec18, std::nullopt},
      {"12/24/6", dec18, std::nullopt},
      {"123/4/26", dec18, std::nullopt},
      {"12/24", dec18, std::nullopt},
      {"12-24-26", dec18, std::nullopt},
      {"+1/05/26", dec18, std::nullopt},
      {" 1/05/26", dec18, std::nullopt},
      {"12/24/26 ", dec18, std::nullopt},
      {"2026-1-05", dec18, std::nullopt},
      {"2026-12-24T10:00", dec18, std::nullopt},
      {"20261224", dec18, std::nullopt},
      {"Today", dec18, std::nullopt},
      {"yesterday", dec18, std::nullopt},
      {"", dec18, std::nullopt},
  };
  for (const ParseCase& c : cases)
    EXPECT_EQ(Shown(ParseCommandDate(c.text, c.today)), Shown(c.date)) << '"' << c.text << "\" on " << Shown(c.today);
}

struct CenturyCase {
  int twoDigitYear;
  int currentYear;
  int year;
};

// The year ending in YY from 50 years before the current year to 49 after.
TEST(CommandDates, TheCenturyRulePutsTheYearWithinFiftyYearsOfNow) {
  const CenturyCase cases[] = {
      {26, 2026, 2026}, {93, 2026, 1993}, {76, 2026, 1976}, {75, 2026, 2075}, {0, 2026, 2000},
      {99, 2026, 1999}, {50, 2000, 1950}, {49, 2000, 2049}, {0, 2000, 2000}, {99, 2000, 1999},
      {0, 2050, 2000},  {99, 2050, 2099}, {0, 2051, 2100}, {1, 1999, 2001},  {49, 1999, 1949},
  };
  for (const CenturyCase& c : cases)
    EXPECT_EQ(FullYear(c.twoDigitYear, c.currentYear), c.year) << c.twoDigitYear << " in " << c.currentYear;

  struct StorableCase {
    int year;
    bool storable;
  };
  const StorableCase storable[] = {{1976, true}, {1975, false}, {2075, true}, {2076, false}, {2026, true}};
  for (const StorableCase& c : storable) EXPECT_EQ(YearStorable(c.year, 2026), c.storable) << c.year;
}

// What is written as an item's key reads back as the same day, for every
// day of the 100 years the rule covers and for several current years.
TEST(CommandDates, AKeyReadsBackAsTheDateItWasMadeFrom) {
  for (int currentYear : {1993, 2026, 2050, 2099}) {
    for (CommandDate date{currentYear - 50, 1, 1}; date.year <= currentYear + 49; date = NextDay(date)) {
      const std::string key = DateKeyOf(date);
      const std::optional<CommandDate> back = DateOfItem(key + " text", currentYear);
      ASSERT_EQ(Shown(back), Shown(date)) << key << " in " << currentYear;
    }
  }
}

TEST(CommandDates, ItemKeysAreReadOnlyInTheStoredForm) {
  struct ItemCase {
    const char* item;
    std::optional<CommandDate> date;
  };
  const ItemCase cases[] = {
      {"26/12/24 Buy gifts", CommandDate{2026, 12, 24}},
      {"93/01/05", CommandDate{1993, 1, 5}},
      {"00/02/29 leap", CommandDate{2000, 2, 29}},
      {"26/02/29 no such day", std::nullopt},
      {"26/13/01 x", std::nullopt},
      {"26-12-24 x", std::nullopt},
      {" 6/12/24 x", std::nullopt},
      {"xx/12/24 x", std::nullopt},
      {"26/12/2", std::nullopt},
      {"", std::nullopt},
  };
  for (const ItemCase& c : cases) EXPECT_EQ(Shown(DateOfItem(c.item, 2026)), Shown(c.date)) << '"' << c.item << '"';
}

}  // namespace
