/*
 * Looks up day and month names in constant tables through one range-checked helper. The views
 * point at string literals, so they stay valid for the whole run.
 */
#include "quillet/calendar/date_tables.h"

#include <array>

namespace {

// Both ends are Sunday because the clock counts it as 0 and NormaliseDate leaves it as 7.
constexpr std::array<std::string_view, 8> DayNames = {"Sun", "Mon", "Tue", "Wed",
                                                      "Thu", "Fri", "Sat", "Sun"};

// Entry 0 is unused: months count from 1.
constexpr std::array<std::string_view, 13> MonthNames = {
    "",         " January", "February", "  March",  "  April",  "   May",    "  June",
    "  July",   " August",  "September", " October", "November", "December"};

constexpr std::array<std::string_view, 13> MonthAbbrevs = {
    "", "Jan. ", "Feb. ", "Mar. ", "Apr. ", "May ", "Jun. ",
    "Jul. ", "Aug. ", "Sep. ", "Oct. ", "Nov. ", "Dec. "};

template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, WORD index, WORD first) {
  // The tests come before the access, so month 0 or 13 never reaches the table.
  return index >= first && index < N ? table[index] : std::string_view{};
}

}  // namespace

std::string_view DayName(WORD weekday) { return Entry(DayNames, weekday, 0); }
std::string_view MonthName(WORD month) { return Entry(MonthNames, month, 1); }
std::string_view MonthAbbrev(WORD month) { return Entry(MonthAbbrevs, month, 1); }
