// The day queries: where the items of the selected day and the items due up
// to the current day lie in the store, found by searching with DateKeys.
// The items of the selected day are the positions DayFirstIndex() to
// DayFirstIndex() + DayCount() - 1; the due items are 0 to DueCount() - 1.
#pragma once

#include <cstdint>

// Recomputes the three numbers from the store, SelectedDate and the current
// system date. SelectedDate and its texts are the same afterwards.
void UpdateDayCounts();

std::int16_t DayFirstIndex();
std::int16_t DayCount();
std::int16_t DueCount();
