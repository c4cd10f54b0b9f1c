// The companion's clock: the local date now and the instant of the next
// local midnight, from the real-time clock. QUILLET_NOTIFY_TEST_CLOCK
// (YYYY-MM-DDTHH:MM:SS, local time) shifts the clock so that it reads that
// time at the start and runs on from there: for tests only, so that a test
// reaches midnight in seconds.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "quillet/command/command_dates.h"

struct ProgramClock {
  std::time_t offsetSeconds = 0;  // added to the real clock
};

// The clock a test asked for, or the real one; nothing (with `error`) when
// the test clock's text is not a local date and time.
std::optional<ProgramClock> ClockFromTestSetting(const char* setting, std::string& error);

std::time_t ClockNow(const ProgramClock& clock);
// The real-clock instant of a time the program's clock reads.
std::time_t RealInstantOf(const ProgramClock& clock, std::time_t shown);

CommandDate LocalDayAt(std::time_t instant);
// The first instant of the local day after the one `instant` falls on.
std::time_t NextLocalMidnight(std::time_t instant);
