// The date and time service. Programs read the date and the time of day
// here, never from the C library, so that a test or the headless display can
// run them on a virtual clock that stands still until it is advanced.
#pragma once

#include "platform/kernel/types.h"

struct DosDate {
  WORD year = 0;     // full year, e.g. 1993
  WORD month = 0;    // 1..12
  WORD day = 0;      // 1..31
  WORD weekday = 0;  // 0 = Sunday .. 6 = Saturday
};

struct DosTime {
  BYTE hour = 0;        // 0..23
  BYTE minute = 0;      // 0..59
  BYTE second = 0;      // 0..59
  BYTE hundredths = 0;  // 0..99
};

// The current local date and time of day.
DosDate DosGetDate();
DosTime DosGetTime();

// Milliseconds since an arbitrary start, for timers. Moves with the virtual
// clock when that is in use.
DWORD GetTickCount();

// Switches to a virtual clock that shows the given local date and time and
// only moves when advanced. The weekday field of `date` is ignored: the
// service derives it from the date.
void SetVirtualClock(const DosDate& date, const DosTime& time);
void AdvanceVirtualClock(DWORD milliseconds);
bool IsVirtualClock();
void UseRealClock();
