// The fills of the two item lists: the due list shows the store's
// positions 0 to DueCount - 1, the day list DayFirstIndex to
// DayFirstIndex + DayCount - 1, one ListLine each, in store order. A fill
// empties the list first (which also removes its highlight) and leaves the
// item selection alone.
#pragma once

struct ReminderState;

void FillDueList(ReminderState& state);
void FillDayList(ReminderState& state);

// Highlights, in the list the selection was made through, the row showing
// the selected position (nothing when the list has no such row).
void HighlightSelectedPosition(const ReminderState& state);
