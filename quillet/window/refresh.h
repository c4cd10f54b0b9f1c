// Refresh: how every change of the selected date or of the store ends.
// Repairs the date and rebuilds its texts, recomputes the day counts,
// refills the day list, repaints both month panes before it returns, and
// titles the selected-day pane with the new caption. It never refills the
// due list and never touches the item selection.
#pragma once

struct ReminderState;

void Refresh(ReminderState& state);
