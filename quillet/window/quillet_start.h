// The reminder's start-up and end, the body of its WinMain: the application
// object is made with its empty run state (no item selected), the whole
// model is prepared in that state before any window exists, then the
// application object runs.
//   1. LoadStore                todo.db of the current folder
//   2. InitialiseCalendar       the system date: selected date and today
//   3. CreateCalendarFont
//   4. UpdateDayCounts
//   5. ReminderApp: single-instance test, main window, function keys
//   6. the message loop until the main window is gone
//   7. the application object is released, its main window first and then
//      its run state with the calendar font; exit code 0
// Nothing is written at the end of a run. Tests call it through RunProgram
// with their display installed.
#pragma once

#include "platform/platform.h"

int QuilletMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
