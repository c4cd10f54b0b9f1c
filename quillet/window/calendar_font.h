// CalendarFont: the one font of both month calendars, a fixed-pitch
// "System" face of 6 by 10 pixels, created once at start-up and selected by
// every paint of a month pane. It is kept in the run state, which releases
// it at the end of the run (the next start creates it anew).
#pragma once

struct ReminderState;

void CreateCalendarFont(ReminderState& state);
void DeleteCalendarFont(ReminderState& state);
