/*
 * Converts between typed dates, item keys and full calendar dates. Both parsers split their text,
 * read the parts with Digits, widen a two-digit year with FullYear and let only days that exist
 * through. StorableDate adds the year window and the wording of the problem.
 */
#include "quillet/command/command_dates.h"

#include <chrono>
#include <cstdio>

namespace {

// Digits only, one or more; nothing for anything else.
std::optional<int> Digits(std::string_view text, std::size_t most) {
  // The length limit also keeps the sum from overflowing: callers allow at most 4 digits, so 9999
  // is the largest value.
  if (text.empty() || text.size() > most) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<CommandDate> Checked(const CommandDate& date) {
  if (!IsRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace

int FullYear(int twoDigitYear, int currentYear) {
  const int earliest = currentYear - 50;
  // Puts the two digits into the century of the earliest year, then moves up 100 if that falls
  // before the window. In 2026 the earliest is 1976: 93 gives 1993 and stays, 26 gives 1926 and
  // becomes 2026.
  int year = earliest - ((earliest % 100) + 100) % 100 + twoDigitYear;
  if (year < earliest) year += 100;
  return year;
}

bool YearStorable(int year, int currentYear) { return year >= currentYear - 50 && year <= currentYear + 49; }

bool IsRealDate(const CommandDate& date) {
  using namespace std::chrono;
  return year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)}, day{static_cast<unsigned>(date.day)}}
      .ok();
}

CommandDate NextDay(const CommandDate& date) {
  using namespace std::chrono;
  // Counting in days carries over month and year ends: 2026-12-31 gives 2027-01-01. The date
  // passed in must be a real one.
  const sys_days next = sys_days{year_month_day{year{date.year}, month{static_cast<unsigned>(date.month)},
                                                day{static_cast<unsigned>(date.day)}}} +
                        days{1};
  const year_month_day ymd{next};
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

std::optional<CommandDate> ParseCommandDate(std::string_view text, const CommandDate& today) {
  if (text == "today") return today;
  if (text == "tomorrow") return NextDay(today);
  // YYYY-MM-DD
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    const auto y = Digits(text.substr(0, 4), 4), m = Digits(text.substr(5, 2), 2), d = Digits(text.substr(8, 2), 2);
    if (!y || !m || !d) return std::nullopt;
    return Checked({*y, *m, *d});
  }
  // M/D/YY, MM/DD/YY
  const std::size_t first = text.find('/');
  // With no first slash, the second is missing too, and one test covers both.
  const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto m = Digits(text.substr(0, first), 2), d = Digits(text.substr(first + 1, second - first - 1), 2);
  const std::string_view yearText = text.substr(second + 1);
  // The year must have exactly two digits, so 3/5/2026 is refused. A third slash ends up in this
  // part and fails as well.
  const auto y = yearText.size() == 2 ? Digits(yearText, 2) : std::nullopt;
  if (!y || !m || !d) return std::nullopt;
  return Checked({FullYear(*y, today.year), *m, *d});
}

std::optional<CommandDate> StorableDate(std::string_view text, const CommandDate& today, std::string& problem) {
  const std::optional<CommandDate> date = ParseCommandDate(text, today);
  if (!date) {
    problem = "not a date: '" + std::string(text) + "' (MM/DD/YY, YYYY-MM-DD, today or tomorrow)";
    return std::nullopt;
  }
  if (!YearStorable(date->year, today.year)) {
    problem = "the year " + std::to_string(date->year) + " is outside the 100 years todo.db can tell apart (" +
              std::to_string(today.year - 50) + " to " + std::to_string(today.year + 49) + ")";
    return std::nullopt;
  }
  return date;
}

std::string DateKeyOf(const CommandDate& date) {
  char key[16];
  // Zero-padded, so 9 March 2005 becomes "05/03/09", the fixed positions DateOfItem reads.
  std::snprintf(key, sizeof key, "%02d/%02d/%02d", ((date.year % 100) + 100) % 100, date.month, date.day);
  return key;
}

std::optional<CommandDate> DateOfItem(std::string_view item, int currentYear) {
  // The size test guards the two index reads. "26/3/5 x" fails here, having no slash at position
  // 5.
  if (item.size() < 8 || item[2] != '/' || item[5] != '/') return std::nullopt;
  const auto y = Digits(item.substr(0, 2), 2), m = Digits(item.substr(3, 2), 2), d = Digits(item.substr(6, 2), 2);
  if (!y || !m || !d) return std::nullopt;
  return Checked({FullYear(*y, currentYear), *m, *d});
}
