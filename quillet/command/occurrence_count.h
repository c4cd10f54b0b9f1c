// How many occurrences a repeating calendar entry has after its first, for
// import's report (it imports the first only). libical steps through a rule
// one occurrence at a time, a few microseconds a step, and a small file can
// hold rules of billions of steps (30,000 entries of 99,999 occurrences each
// fit in 3 MB). So the steps of a whole file are counted against one budget;
// once it is spent, counting stops and the counts are lower bounds, which
// the report says.
#pragma once

#include <libical/ical.h>

// Steps (occurrences produced by libical) counted for one file at most:
// well under a second of counting.
inline constexpr long kOccurrenceStepsPerFile = 200000;

struct LaterOccurrences {
  long counted = 0;       // occurrences after the first that were counted
  bool unending = false;  // a rule with neither COUNT nor UNTIL: not counted
  bool partial = false;   // counting stopped on the budget: there may be more
  bool Repeats() const { return counted > 0 || unending || partial; }
};

// The entry's RDATEs and the occurrences of its first RRULE from `start`
// (its DTSTART or DUE). `stepsLeft` is the file's budget, lowered by the
// steps taken.
LaterOccurrences CountLaterOccurrences(icalcomponent* entry, icalproperty* start, long& stepsLeft);
