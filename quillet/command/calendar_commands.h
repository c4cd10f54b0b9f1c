// export and import: the items as an iCalendar file (RFC 5545) through
// libical, which only this command links (the reminder window does not).
//
// Export [FILE | -]: one VTODO per item whose first 8 characters are a date
// key (YY/MM/DD of a real day) followed by nothing or a blank:
// DUE;VALUE=DATE the date (century rule of command_dates.h), SUMMARY the
// text after the blank in UTF-8 (none for an item that is only its key),
// UID a hash of the item's bytes (the same item gives the same UID in every
// export). Other items are left out and counted on stderr. No FILE, or "-",
// is standard output; a FILE is written whole and never over todo.db or
// todo.bk (export_file.h).
//
// Import [--shorten] FILE | -: every VTODO (DUE, else DTSTART) and VEVENT
// (DTSTART) with a date, in every VCALENDAR of the file, becomes an item of
// that day; a date-time is taken in the local day (UTC and TZID times
// converted). SUMMARY becomes the text in Windows-1252 ('?' for what it
// cannot hold, said once). A text longer than an item's 41 characters
// refuses the whole file, naming the first and how many; with --shorten
// such texts are cut to 41 and counted. Items already present are skipped;
// a repeating entry (RRULE, RDATE) is imported once and the occurrences
// left out are counted, as a lower bound once the file's counting budget is
// spent (occurrence_count.h). Past 1000 items the import is refused whole.
// Input that is not a calendar (not text, over 8 MB, a line over 64 KB,
// unbalanced BEGIN/END, no VCALENDAR) is refused with the reason; nothing
// is written.
#pragma once

#include "quillet/command/command_table.h"

int ExportCommand(CommandContext& context);
int ImportCommand(CommandContext& context);
