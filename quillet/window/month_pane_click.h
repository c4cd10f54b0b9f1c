// A left click on a month pane selects the day under it. The point is
// mapped with the grid that the pane's last paint drew, never recomputed.
// Nothing is selected above the first row (title and header), left of the
// first column, on an empty cell before day 1 or after the last day, or
// below the last row; right of the last column counts as Saturday.
#pragma once

#include "quillet/window/month_painter.h"

struct ReminderState;

struct GridHit {
  WORD Day = 0;     // 0: no day there
  WORD Column = 0;  // 0 = Sunday .. 6 = Saturday
};

GridHit DayAtPoint(const MonthGridLayout& grid, WORD x, WORD y);

// Selects the day under (x, y) in the selected-month pane (`inNextMonth`
// false) or the next-month pane, then refreshes. Returns false (and does
// nothing) when no day is there.
bool MonthPaneClick(ReminderState& state, bool inNextMonth, WORD x, WORD y);
