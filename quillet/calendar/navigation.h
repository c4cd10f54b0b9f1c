// The date steps of the five navigation commands. Each changes only
// SelectedDate, carrying the weekday along itself, and may leave the date
// one step out of range; the caller's refresh repairs it with NormaliseDate.
#pragma once

void PreviousMonth();
void NextMonth();
void PreviousDay();
void NextDay();
void ReturnToToday();
