/*
 * Carries the to-do items out to iCalendar text and back in. Export loads the store, builds one
 * libical tree from it and writes the tree's text to standard output or to a file. Import runs
 * through a fixed order of gates: arguments, path, reading, the text check, the parse, the
 * collecting, and only then the store. Collecting fills an ImportTally, which holds both the
 * finished items and the counts that the final report prints. The store is changed only inside the
 * callback given to SaveForCommand, after its capacity check, so a refusal on the way there
 * inserts nothing.
 */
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
#include <vector>

#include "platform/kernel/code_page.h"
#include "quillet/command/calendar_limits.h"
#include "quillet/command/data_file_access.h"
#include "quillet/command/export_file.h"
#include "quillet/command/occurrence_count.h"
#include "quillet/store/todo_store.h"
#include "quillet/window/list_line.h"

namespace {

// unique_ptr does not call its deleter for a null pointer, so the result of a failed parse can be
// held in a Component as it is.
struct ComponentFree {
  void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// The same item gives the same UID in every export: FNV-1a of its bytes.
std::string UidOf(std::string_view item) {
  std::uint64_t hash = 14695981039346656037ull;
  // The bytes are taken as unsigned char, since a negative char would be sign-extended and change
  // the hash for characters above 0x7F. The unsigned multiplication wraps modulo 2^64, which
  // FNV-1a relies on.
  for (unsigned char byte : item) hash = (hash ^ byte) * 1099511628211ull;
  char uid[64];
  std::snprintf(uid, sizeof uid, "%016llx@quillet", static_cast<unsigned long long>(hash));
  return uid;
}

icaltimetype DayOf(const CommandDate& date) {
  // The null date has its is_date flag set, so the result is a whole day without a time.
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
  // Taken once before the loop, so all entries of one export carry the same DTSTAMP.
  const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
  for (int position = 0; position < store.ItemCount(); ++position) {
    const std::string_view item = store.ItemAt(position).Text();
    const std::optional<CommandDate> date = DateOfItem(item, currentYear);
    // The size is tested first because item[8] exists only in a longer item. "26/03/05" and
    // "26/03/05 Pay rent" pass, while "26/03/05x" is counted as left out.
    if (!date || (item.size() > 8 && item[8] != ' ')) {
      ++leftOut;
      continue;
    }
    icalcomponent* todo = icalcomponent_new(ICAL_VTODO_COMPONENT);
    icalcomponent_add_property(todo, icalproperty_new_uid(UidOf(item).c_str()));
    icalcomponent_add_property(todo, icalproperty_new_dtstamp(now));
    icalproperty* due = icalproperty_new_due(DayOf(*date));
    // DUE is a date-time by default; the parameter marks it as a day.
    icalproperty_set_parameter(due, icalparameter_new_value(ICAL_VALUE_DATE));
    icalcomponent_add_property(todo, due);
    // Position 9 skips the eight characters of the key and the blank. libical copies the string it
    // is given, so the temporary may end with this statement.
    if (item.size() > 8) icalcomponent_add_property(todo, icalproperty_new_summary(Utf8FromItem(item.substr(9)).c_str()));
    // The calendar owns the entry from here on and frees it along with itself.
    icalcomponent_add_component(calendar.get(), todo);
  }
  return calendar;
}

// The local day of a DUE or DTSTART: a date as it is, a date-time with a
// zone (UTC or TZID) converted to local time, a floating one as it reads.
std::optional<CommandDate> LocalDayOf(icalproperty* property, icalcomponent* component) {
  // The component is needed to resolve a TZID, because the time zone's definition stands in the
  // calendar around it.
  const icaltimetype time = icalproperty_get_datetime_with_component(property, component);
  if (icaltime_is_null_time(time) || !icaltime_is_valid_time(time)) return std::nullopt;
  if (time.is_date || !time.zone) return CommandDate{time.year, time.month, time.day};
  // The local day can differ from the written one: 23:30 UTC on 5 March is already 6 March in a
  // zone one hour ahead.
  const std::time_t instant = icaltime_as_timet_with_zone(time, time.zone);
  const std::tm* local = std::localtime(&instant);
  if (!local) return std::nullopt;
  // localtime counts years from 1900 and months from 0. Its result lies in a static buffer, so the
  // values are copied out at once.
  return CommandDate{local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

// A VTODO with DUE on 5 March and DTSTART on 1 March counts for 5 March. The result is null when
// the entry has neither property, and the caller has to test for that.
icalproperty* DateProperty(icalcomponent* component) {
  if (icalcomponent_isa(component) == ICAL_VTODO_COMPONENT) {
    if (icalproperty* due = icalcomponent_get_first_property(component, ICAL_DUE_PROPERTY)) return due;
  }
  return icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
}

struct ImportTally {
  // A set, so entries that come to the same day and text are one item, however often the file
  // holds them.
  std::set<std::string> items;
  int noDate = 0, outsideYears = 0, outsideCalendars = 0, repeating = 0, unending = 0;
  long occurrencesLeftOut = 0;
  bool countStopped = false;
  // One budget for the whole file: it is set here once and handed to the count of each entry in
  // turn.
  long stepsLeft = kOccurrenceStepsPerFile;
  int overlong = 0;          // texts longer than an item holds (cut to it)
  std::string firstOverlong;  // the first of them, as a list row
  bool replaced = false;
};

// Other components, such as VTIMEZONE, are passed over without being counted.
bool IsEntry(icalcomponent* component) {
  const icalcomponent_kind kind = icalcomponent_isa(component);
  return kind == ICAL_VTODO_COMPONENT || kind == ICAL_VEVENT_COMPONENT;
}

// A row as the lists show it, cut for a message of one line.
std::string ShownRow(const std::string& item) {
  std::string row = Utf8FromItem(ListLine(item));
  constexpr std::size_t kMostShown = 60;
  if (row.size() > kMostShown) {
    // The limit is in bytes of UTF-8. row[cut] is the first byte dropped; if it continues a
    // character, the cut moves back to that character's start. With a two-byte character at 59 and
    // 60, the cut goes from 60 to 59 and the character is dropped whole.
    std::size_t cut = kMostShown;
    while (cut > 0 && (static_cast<unsigned char>(row[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    row = row.substr(0, cut) + "...";
  }
  return row;
}

// Each entry passes the date check, the year check, the count of repetitions and the cutting of
// its text, in that order. An entry left out by one of the first two is counted under that reason
// alone and adds nothing to the later counts.
void Collect(icalcomponent* calendar, int currentYear, ImportTally& tally) {
  for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
    if (!IsEntry(c)) continue;
    icalproperty* dateProperty = DateProperty(c);
    const std::optional<CommandDate> date = dateProperty ? LocalDayOf(dateProperty, c) : std::nullopt;
    // A missing date property, an unusable value and a day that does not exist share this one
    // count.
    if (!date || !IsRealDate(*date)) {
      ++tally.noDate;
      continue;
    }
    // The key keeps two digits of the year. In 2026 an entry of 2076 would get the key year 76 and
    // read back as 1976, so it is left out.
    if (!YearStorable(date->year, currentYear)) {
      ++tally.outsideYears;
      continue;
    }
    const LaterOccurrences later = CountLaterOccurrences(c, dateProperty, tally.stepsLeft);
    if (later.Repeats()) ++tally.repeating;
    if (later.unending) ++tally.unending;
    if (later.partial) tally.countStopped = true;
    tally.occurrencesLeftOut += later.counted;
    std::string item = DateKeyOf(*date);
    // Without a SUMMARY the item is the key alone.
    if (const char* summary = icalcomponent_get_summary(c)) {
      std::string text = ItemFromUtf8(summary, tally.replaced);
      if (CharCount(text) > kItemTextRoom) {
        // The row is taken before the cut below, so the message shows the text as the file has it.
        if (tally.overlong++ == 0) tally.firstOverlong = ShownRow(item + " " + text);
        // The cut is made whether or not --shorten was given; without it ImportCommand refuses the
        // file and these items are never used. Two texts that agree in their first kItemTextRoom
        // characters become one item if they share the day.
        text.resize(BytesOfChars(text, kItemTextRoom));
      }
      item += " " + text;
    }
    tally.items.insert(item);
  }
}

// Every VCALENDAR of the file (a file may hold several, one after the
// other); entries outside any are counted.
void CollectAll(icalcomponent* root, int currentYear, ImportTally& tally) {
  // A file with a single calendar parses to that calendar itself; several side by side come
  // wrapped in a root component, whose children are walked below.
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
    Collect(root, currentYear, tally);
    return;
  }
  for (icalcomponent* c = icalcomponent_get_first_component(root, ICAL_ANY_COMPONENT); c;
       c = icalcomponent_get_next_component(root, ICAL_ANY_COMPONENT)) {
    if (icalcomponent_isa(c) == ICAL_VCALENDAR_COMPONENT) {
      Collect(c, currentYear, tally);
    } else if (IsEntry(c)) {
      ++tally.outsideCalendars;
    }
  }
}

bool HoldsCalendar(icalcomponent* root) {
  // The parser gives null when it finds no component at all, so this test has to come before the
  // kind is asked for.
  if (!root) return false;
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) return true;
  return icalcomponent_isa(root) == ICAL_XROOT_COMPONENT &&
         icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT) != nullptr;
}

void ReportTally(const ImportTally& tally, int added, int present, bool shortened) {
  // These two numbers count distinct items, while the tally's counts are entries: three identical
  // events in a file show as 1 added.
  std::fprintf(stderr, "quillet: %d added, %d already present\n", added, present);
  if (tally.repeating) {
    const std::string unending =
        tally.unending ? ", " + std::to_string(tally.unending) + " of them unending (not counted)" : "";
    // Once the file's counting budget is spent the total is a lower bound.
    const std::string count = (tally.countStopped ? "at least " : "") + std::to_string(tally.occurrencesLeftOut);
    std::fprintf(stderr, "quillet: %d repeating entries imported once%s; %s later occurrences left out%s\n",
                 tally.repeating, unending.c_str(), count.c_str(),
                 tally.countStopped ? " (counting stopped there)" : "");
  }
  if (tally.noDate) std::fprintf(stderr, "quillet: %d entries without a date left out\n", tally.noDate);
  if (tally.outsideYears)
    std::fprintf(stderr, "quillet: %d entries outside the years todo.db can hold left out\n", tally.outsideYears);
  if (tally.outsideCalendars)
    std::fprintf(stderr, "quillet: %d entries outside any VCALENDAR left out\n", tally.outsideCalendars);
  if (shortened && tally.overlong)
    std::fprintf(stderr, "quillet: %d texts cut to %zu characters\n", tally.overlong, kItemTextRoom);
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
  // A file shorter than the buffer ends the read with the fail and end-of-file bits set, which is
  // the normal case. The size is therefore taken from gcount, and only the bad bit counts as a
  // failure to read. A file over the limit arrives one byte too long, which CalendarTextProblem
  // then refuses.
  in->read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in->gcount()));
  return !in->bad();
}

// The arguments of import: options, then FILE.
struct ImportArguments {
  std::string file;
  bool shorten = false;
  std::string usageError;
};

// Options are accepted before or after FILE. A lone "-" is no option for IsOption and so lands
// among the files. When usageError is set, the other fields are not to be used.
ImportArguments ReadImportArguments(const std::vector<std::string>& arguments) {
  ImportArguments read;
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (argument == "--shorten") {
      read.shorten = true;
    } else if (IsOption(argument)) {
      read.usageError = "import has no option '" + argument + "'";
      return read;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 1) {
    read.usageError = "import takes one FILE, or - for standard input";
    return read;
  }
  read.file = files[0];
  return read;
}

}  // namespace

int ExportCommand(CommandContext& context) {
  if (context.arguments.size() > 1) return UsageError("export takes at most one FILE");
  // "-" is standard output, as it is standard input for import.
  const std::string name = context.arguments.empty() ? "-" : context.arguments[0];
  if (IsOption(name)) return UsageError("export has no option '" + name + "'");
  std::string problem;
  const std::optional<std::string> found = FromStartFolder(context, name, problem);
  if (!found) return Refuse(problem);
  const std::string& path = *found;
  if (name != "-") {
    // Checked before the store is loaded, and on the resolved path rather than on the name as
    // typed.
    if (const std::string own = ExportTargetProblem(path); !own.empty())
      return Refuse(name + " is " + own + "; export writes to another FILE; nothing written");
  }
  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  int leftOut = 0;
  const Component calendar = CalendarOf(store, context.today.year, leftOut);
  // The _r form returns memory that the caller must free, so the text is copied into a string and
  // released at once. The null test is needed because a std::string must not be built from a null
  // pointer.
  char* text = icalcomponent_as_ical_string_r(calendar.get());
  const std::string ics = text ? text : "";
  std::free(text);
  if (name == "-") {
    std::fwrite(ics.data(), 1, ics.size(), stdout);
    // fwrite may leave text in the stream's buffer; the flush pushes it out while a failure can
    // still be reported.
    if (std::fflush(stdout) != 0) return Refuse("cannot write to standard output");
  } else {
    std::string error;
    if (!WriteFileWhole(path, ics, error)) return Refuse(error + "; " + name + " is left as it was");
  }
  // Goes to stderr, so that standard output holds nothing but the calendar.
  if (leftOut) std::fprintf(stderr, "quillet: %d items without a date key left out\n", leftOut);
  return kExitDone;
}

int ImportCommand(CommandContext& context) {
  const ImportArguments arguments = ReadImportArguments(context.arguments);
  if (!arguments.usageError.empty()) return UsageError(arguments.usageError);
  const std::string& name = arguments.file;
  std::string problem;
  const std::optional<std::string> path = FromStartFolder(context, name, problem);
  if (!path) return Refuse(problem);
  std::string text;
  if (!ReadAll(*path, text)) return Refuse("cannot read " + name);
  if (const std::string problem = CalendarTextProblem(text); !problem.empty())
    return Refuse(name + ": " + problem + "; nothing imported");
  // The parser stops at the first NUL byte. The check above has refused any text holding one, so
  // the whole file is seen.
  const Component calendar(icalparser_parse_string(text.c_str()));
  if (!HoldsCalendar(calendar.get())) return Refuse(name + ": not an iCalendar file; nothing imported");
  ImportTally tally;
  CollectAll(calendar.get(), context.today.year, tally);
  // A text longer than an item holds is refused whole unless asked to be cut.
  if (tally.overlong && !arguments.shorten)
    return Refuse(name + ": " + std::to_string(tally.overlong) +
                  (tally.overlong == 1 ? " entry has" : " entries have") + " a text longer than the " +
                  std::to_string(kItemTextRoom) + " characters of an item" +
                  (tally.overlong == 1 ? ": " : ", the first: ") + tally.firstOverlong +
                  "; nothing imported (import --shorten cuts such texts)");

  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  int added = 0, present = 0;
  const int status = SaveForCommand(store, state, [&](TodoStore& current, std::string& refusal) {
    // Reset on each call, so a repeated run of the callback would not add to the numbers of the
    // one before.
    added = present = 0;
    for (const std::string& item : tally.items) (current.SearchKey(item).found ? present : added)++;
    // Only new items take room. With a capacity of 1000 and 990 items held, a file of 12 items
    // with 3 already present gives 999 and passes; 11 new ones give 1001 and are refused before
    // the first insertion.
    if (current.ItemCount() + added > kStoreCapacity) {
      refusal = name + ": " + std::to_string(added) + " new items would take todo.db past " +
                std::to_string(kStoreCapacity) + " (it holds " + std::to_string(current.ItemCount()) +
                "); nothing imported";
      return false;
    }
    for (const std::string& item : tally.items) current.InsertItem(std::make_unique<TodoItem>(item));
    // When every item is already present, this returns false with the refusal left empty, unlike
    // the full store above, which fills it in.
    return added > 0;
  });
  if (status == kExitDone) ReportTally(tally, added, present, arguments.shorten);
  return status;
}
