/*
 * Counts the occurrences of a calendar entry after its first, adding its RDATE properties to what
 * its RRULE gives when stepped through. `stepsLeft` belongs to the caller and is used up here, so
 * one budget can bound several calls.
 */
#include "quillet/command/occurrence_count.h"

LaterOccurrences CountLaterOccurrences(icalcomponent* entry, icalproperty* start, long& stepsLeft) {
  LaterOccurrences later;
  for (icalproperty* rdate = icalcomponent_get_first_property(entry, ICAL_RDATE_PROPERTY); rdate;
       rdate = icalcomponent_get_next_property(entry, ICAL_RDATE_PROPERTY))
    ++later.counted;
  icalproperty* rule = icalcomponent_get_first_property(entry, ICAL_RRULE_PROPERTY);
  if (!rule) return later;
  const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
  // With neither a count nor an end date the stepping would stop only when the budget ran out.
  if (recurrence.count == 0 && icaltime_is_null_time(recurrence.until)) {
    later.unending = true;
    return later;
  }
  if (stepsLeft <= 0) {
    later.partial = true;
    return later;
  }
  icalrecur_iterator* occurrences =
      icalrecur_iterator_new(recurrence, icalproperty_get_datetime_with_component(start, entry));
  if (!occurrences) return later;
  long seen = 0;
  for (;;) {
    if (stepsLeft <= 0) {
      later.partial = true;
      break;
    }
    // The step that finds the end is charged too: a rule with COUNT=5 takes six steps and adds 4.
    --stepsLeft;
    if (icaltime_is_null_time(icalrecur_iterator_next(occurrences))) break;
    ++seen;
  }
  icalrecur_iterator_free(occurrences);
  // The first occurrence is the entry itself.
  if (seen > 0) later.counted += seen - 1;
  return later;
}
