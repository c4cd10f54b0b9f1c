/*
 * Releases the font in the destructor body, while the CalendarFont member still exists.
 */
#include "quillet/window/reminder_state.h"

#include "quillet/window/calendar_font.h"

ReminderState::~ReminderState() { DeleteCalendarFont(*this); }
