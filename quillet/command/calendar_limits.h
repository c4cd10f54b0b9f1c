// What a calendar file given to import may be: checked before it is parsed,
// so that a hostile file costs no more than reading it once.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMostCalendarBytes = 8u << 20;
inline constexpr std::size_t kMostCalendarLineBytes = 64u << 10;

// Empty when the text may be parsed; otherwise why not.
std::string CalendarTextProblem(std::string_view text);
