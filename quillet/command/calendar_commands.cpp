#include "quillet/command/calendar_commands.h"

#include <libical/ical.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/kernel/code_page.h"
#include "quillet/command/calendar_limits.h"
#include "quillet/command/data_file_access.h"
#include "quillet/store/todo_store.h"

namespace {

struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The same item gives the same UID in every export: FNV-1a of its bytes.
std::string UidOf(std::string_view item) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char byte : item) hash = (hash ^ byte) * 1099511628211ull;
  char uid[64];
  std::snprintf(uid, sizeof uid, "%016llx@quillet", static_cast<unsigned long long>(hash));
  return uid;
}

icaltimetype DayOf(const CommandDate& date) {
  icaltimetype day = icaltime_null_date();
  day.year = date.year;
  day.month = date.month;
  day.day = date.day;
  return day;
}

// The calendar of every item with a date key; counts the others.
Component CalendarOf(const TodoStore& store, int currentYear, int& leftOut) {
  Component calendar(icalcomponent_vanew(ICAL_VCALENDAR_COMPONENT, icalproperty_new_version("2.0"),
                                         icalproperty_new_prodid("-//Quillet//Quillet " QUILLET_VERSION "//EN"),
                                         nullptr));
  const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
  for (int position = 0; position < store.ItemCount(); ++position) {
    const std::string_view item = store.ItemAt(position).Text();
    const std::optional<CommandDate> date = DateOfItem(item, currentYear);
    if (!date || (item.size() > 8 && item[8] != ' ')) {
      ++leftOut;
      continue;
    }
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(UidOf(item).c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(now));
    icalproperty* due = icalproperty_new_due(DayOf(*date));
    icalproperty_set_parameter(due, icalparameter_new_value(ICAL_VALUE_DATE));
    icalcomponent_add_property(todo, due);
    if (item.size() > 8) icalcomponent_add_property(todo, icalproperty_new_summary(Utf8FromItem(item.substr(9)).c_str()));
    icalcomponent_add_component(calendar.get(), todo);
  }
  return calendar;
}

// The local day of a DUE or DTSTART: a date as it is, a date-time with a
// zone (UTC or TZID) converted to local time, a floating one as it reads.
std::optional<CommandDate> LocalDayOf(icalproperty* property, icalcomponent* component) {
  const icaltimetype time = icalproperty_get_datetime_with_component(property, component);
  if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
  if (time.is_date || !time.zone) return CommandDate{time.year, time.month, time.day};
  const std::time_t instant = icaltime_as_timet_with_zone(time, time.zone);
  const std::tm* local = std::localtime(&instant);
  if (!local) return std::nullopt;
  return CommandDate{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

icalproperty* DateProperty(icalcomponent* component) {
  if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT) {
    if (icalproperty* due = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY)) return due;
  }
  return icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
}

// Occurrences a repeating entry has beyond its first; -1 when unending.
long LaterOccurrences(icalcomponent* component, icalproperty* start) {
  long later = 0;
  for (icalproperty* rdate = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY); rdate;
       rdate = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY))
    ++later;
  icalproperty* rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
  if (!rule) return later;
  const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
  if (recurrence.count == 0 && icaltime_is_null_time(recurrence.until)) return -1;
  icalrecur_iterator* occurrences =
      icalrecur_iterator_new(recurrence, icalproperty_get_datetime_with_component(start, component));
  if (!occurrences) return later;
  long seen = 0;
  constexpr long kMostCounted = 100000;
  while (seen <= kMostCounted && !icaltime_is_null_time(icalrecur_iterator_next(occurrences))) ++seen;
  icalrecur_iterator_free(occurrences);
  return later + (seen > 0 ? seen - 1 : 0);
}

struct ImportTally {
  std::set<std::string> items;
  int noDate = 0, outsideYears = 0, cut = 0, repeating = 0, unending = 0;
  long occurrencesLeftOut = 0;
  bool replaced = false;
};

void Collect(icalcomponent* calendar, int currentYear, ImportTally& tally) {
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
    const icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT) continue;
    icalproperty* dateProperty = DateProperty(c);
    const std::optional<CommandDate> date = dateProperty ? LocalDayOf(dateProperty, c) : std::nullopt;
    if (!date || !IsRealDate(*date)) {
      ++tally.noDate;
      continue;
    }
    if (!YearStorable(date->year, currentYear)) {
      ++tally.outsideYears;
      continue;
    }
    const long later = LaterOccurrences(c, dateProperty);
    if (later != 0) ++tally.repeating;
    if (later < 0) ++tally.unending;
    if (later > 0) tally.occurrencesLeftOut += later;
    std::string item = DateKeyOf(*date);
    if (const char* summary = icalcomponent_get_summary(c)) {
      std::string text = ItemFromUtf8(summary, tally.replaced);
      if (CharCount(text) > kItemTextRoom) {
        text.resize(BytesOfChars(text, kItemTextRoom));
        ++tally.cut;
      }
      item += " " + text;
    }
    tally.items.insert(item);
  }
}

void ReportTally(const ImportTally& tally, int added, int present) {
  std::fprintf(stderr, "quillet: %d added, %d already present\n", added, present);
  if (tally.repeating)
    std::fprintf(stderr, "quillet: %d repeating entries imported once; %ld later occurrences left out%s\n",
                 tally.repeating, tally.occurrencesLeftOut,
                 tally.unending ? (", " + std::to_string(tally.unending) + " of them unending").c_str() : "");
  if (tally.noDate) std::fprintf(stderr, "quillet: %d entries without a date left out\n", tally.noDate);
  if (tally.outsideYears)
    std::fprintf(stderr, "quillet: %d entries outside the years todo.db can hold left out\n", tally.outsideYears);
  if (tally.cut) std::fprintf(stderr, "quillet: %d texts cut to %zu characters\n", tally.cut, kItemTextRoom);
  if (tally.replaced) NoteReplacedCharacters();
}

bool ReadAll(const std::string& name, std::string& text) {
  std::unique_ptr<std::ifstream> file;
  std::istream* in = &std::cin;
  if (name != "-") {
    file = std::make_unique<std::ifstream>(name, std::ios::binary);
    if (!*file) return false;
    in = file.get();
  }
  // Never more than the limit and one byte: a larger file is refused.
  text.resize(kMostCalendarBytes + 1);
  in->read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in->gcount()));
  return !in->bad();
}

}  // namespace

int ExportCommand(CommandContext& context) {
  if (context.arguments.size() > 1) return UsageError("export takes at most one FILE");
  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  int leftOut = 0;
  const Component calendar = CalendarOf(store, context.today.year, leftOut);
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  const std::string ics = text ? text : "";
  std::free(text);
  if (context.arguments.empty()) {
    std::fwrite(ics.data(), 1, ics.size(), stdout);
    if (std::fflush(stdout) != 0) return Refuse("cannot write to standard output");
  } else {
    std::ofstream out(FromStartFolder(context, context.arguments[0]), std::ios::binary | std::ios::trunc);
    out << ics;
    out.close();
    if (!out) return Refuse("cannot write " + context.arguments[0]);
  }
  if (leftOut) std::fprintf(stderr, "quillet: %d items without a date key left out\n", leftOut);
  return kExitDone;
}

int ImportCommand(CommandContext& context) {
  if (context.arguments.size() != 1) return UsageError("import takes one FILE, or - for standard input");
  const std::string& name = context.arguments[0];
  std::string text;
  if (!ReadAll(FromStartFolder(context, name), text)) return Refuse("cannot read " + name);
  if (const std::string problem = CalendarTextProblem(text); !problem.empty())
    return Refuse(name + ": " + problem + "; nothing imported");
  const Component calendar(icalparser_parse_string(text.c_str()));
  icalcomponent* root = calendar.get();
  if (root && icalcomponent_isa(root) == ICAL_XROOT_COMPONENT)
    root = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
  if (!root || icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
    return Refuse(name + ": not an iCalendar file; nothing imported");
  ImportTally tally;
  Collect(root, context.today.year, tally);

  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  int added = 0, present = 0;
  const int status = SaveForCommand(store, state, [&](TodoStore& current, std::string& refusal) {
    added = present = 0;
    for (const std::string& item : tally.items) (current.SearchKey(item).found ? present : added)++;
    if (current.ItemCount() + added > kStoreCapacity) {
      refusal = name + ": " + std::to_string(added) + " new items would take todo.db past " +
                std::to_string(kStoreCapacity) + " (it holds " + std::to_string(current.ItemCount()) +
                "); nothing imported";
      return false;
    }
    for (const std::string& item : tally.items) current.InsertItem(std::make_unique<TodoItem>(item));
    return added > 0;
  });
  if (status == kExitDone) ReportTally(tally, added, present);
  return status;
}
