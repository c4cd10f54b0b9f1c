// The date steps of the five navigation commands. Each changes only
// SelectedDate, carrying the weekday along itself, and may leave the date
// one step out of range; the caller's refresh repairs it with NormaliseDate.
#pragma once

#include "quillet/calendar/calendar_state.h"

void PreviousMonth(CalendarState& calendar);
void NextMonth(CalendarState& calendar);
void PreviousDay(CalendarState& calendar);
void NextDay(CalendarState& calendar);
void ReturnToToday(CalendarState& calendar);
