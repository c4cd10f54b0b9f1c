// CalendarFont: the one font of both month calendars, a fixed-pitch
// "System" face of 6 by 10 pixels, created once at start-up and selected by
// every paint of a month pane.
#pragma once

#include "platform/platform.h"

void CreateCalendarFont();
HFONT CalendarFont();
// Releases the font at the end of a run (the next start creates it anew).
void DeleteCalendarFont();
