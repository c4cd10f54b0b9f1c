// The fixed name tables of the calendar.
#pragma once

#include <string_view>

#include "platform/kernel/types.h"

// Index 0..7, Sunday at 0 and at 7.
std::string_view DayName(WORD weekday);
// Index 1..12: the month titles, some with leading blanks.
std::string_view MonthName(WORD month);
// Index 1..12: "Jan. " .. "Dec. ", "May " with four characters.
std::string_view MonthAbbrev(WORD month);

// An index outside a table gives an empty text.
