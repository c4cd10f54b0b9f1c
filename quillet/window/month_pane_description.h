// What a month pane tells a screen reader, in answer to WM_GETOBJECT
// (platform/user/accessible_description.h): a calendar named by the month
// and year it shows, and each day drawn as a cell named with its full date
// and how many items it carries ("Sunday, January 3, 2027, 2 items"), the
// selected day selected. A cell's action selects that day as a click on it
// does. Read from the grid the pane's last paint drew, as the click is.
#pragma once

#include "platform/platform.h"
#include "platform/user/accessible_description.h"

struct ReminderState;

AccessibleDescription DescribeMonthPane(const ReminderState& state, bool nextMonth);

// A click at the middle of the day of element `element` of the description
// (1 is day 1); false when there is no such day.
bool ClickMonthPaneElement(ReminderState& state, bool nextMonth, int element);
