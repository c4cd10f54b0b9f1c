#include "quillet/command/item_commands.h"

#include <cstdio>
#include <memory>
#include <string>

#include "platform/kernel/code_page.h"
#include "quillet/command/data_file_access.h"
#include "quillet/store/todo_store.h"
#include "quillet/window/list_line.h"

namespace {

// The rows of a run of positions, as the lists show them.
void PrintRows(const TodoStore& store, int first, int end) {
  // The second test keeps an `end` beyond the store harmless; a run whose end is not after its
  // first position prints nothing.
  for (int position = first; position < end && position < store.ItemCount(); ++position)
    std::printf("%s\n", Utf8FromItem(ListLine(store.ItemAt(position).Text())).c_str());
}

// The item a date and words name: "YY/MM/DD words", or the reason it cannot be one.
struct NamedItem {
  std::string text;
  // Empty means that `text` can be used; otherwise `text` stays empty.
  std::string error;
  bool replaced = false;
};

NamedItem ItemOf(const CommandContext& context) {
  NamedItem item;
  const std::optional<CommandDate> date = StorableDate(context.arguments[0], context.today, item.error);
  if (!date) return item;
  std::string words;
  // Words are joined by one space, so buy milk and "buy milk" name the same item.
  for (std::size_t i = 1; i < context.arguments.size(); ++i) words += (i > 1 ? " " : "") + context.arguments[i];
  const std::string text = ItemFromUtf8(words, item.replaced);
  // Measured after the conversion and without the date key: 41 characters pass, 42 are refused.
  if (CharCount(text) > kItemTextRoom) {
    item.error = "the text is " + std::to_string(CharCount(text)) + " characters; an item holds at most " +
                 std::to_string(kItemTextRoom);
    return item;
  }
  // 7 March 2025 with the words pay rent gives "25/03/07 pay rent".
  item.text = DateKeyOf(*date) + " " + text;
  return item;
}

// A day's run of items: from its key to the next day's key.
std::pair<int, int> DayRun(const TodoStore& store, const CommandDate& date) {
  // The bare key sorts before every item that begins with it, so the search lands on the day's
  // first item. For 7 March 2025 the run goes from "25/03/07" up to "25/03/08".
  const int first = store.SearchKey(DateKeyOf(date)).position;
  const std::string nextKey = DateKeyOf(NextDay(date));
  // The key of 1 January of a year ending in 00 sorts first: the run then
  // ends with the store, as in the window.
  const int end = nextKey < DateKeyOf(date) ? store.ItemCount() : store.SearchKey(nextKey).position;
  return {first, end};
}

}  // namespace

int ListCommand(CommandContext& context) {
  if (context.arguments.size() > 1) return UsageError("list takes one DATE, --due or --all");
  const std::string which = context.arguments.empty() ? "today" : context.arguments[0];
  // Stays empty for --due and --all; it is read only in the last branch below, which those two
  // never reach.
  std::optional<CommandDate> date;
  if (which != "--due" && which != "--all") {
    if (IsOption(which)) return UsageError("list has no option '" + which + "'");
    std::string problem;
    date = StorableDate(which, context.today, problem);
    if (!date) return Refuse(problem);
  }
  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  if (which == "--all") {
    PrintRows(store, 0, store.ItemCount());
  } else if (which == "--due") {
    // Every item up to today, as the due list shows them.
    PrintRows(store, 0, DayRun(store, context.today).second);
  } else {
    const auto [first, end] = DayRun(store, *date);
    PrintRows(store, first, end);
  }
  return kExitDone;
}

int AddCommand(CommandContext& context) {
  if (context.arguments.size() < 2) return UsageError("add takes DATE TEXT...");
  if (IsOption(context.arguments[0])) return UsageError("add has no option '" + context.arguments[0] + "'");
  const NamedItem item = ItemOf(context);
  if (!item.error.empty()) return Refuse(item.error);
  // Said before the load, so it appears even when the item is then refused or already there.
  if (item.replaced) NoteReplacedCharacters();
  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  return SaveForCommand(store, state, [&](TodoStore& current, std::string& refusal) {
    // Tested on the store being saved, not the one loaded above. `refusal` stays empty, so the
    // command reports the duplicate but still ends with status 0.
    if (current.SearchKey(item.text).found) {
      std::fprintf(stderr, "quillet: already in todo.db: %s\n", Utf8FromItem(item.text).c_str());
      return false;
    }
    // Comes after the duplicate test, so adding an item that is already in a full store is still
    // no refusal.
    if (current.ItemCount() >= kStoreCapacity) {
      refusal = "todo.db holds " + std::to_string(kStoreCapacity) + " items, the most it can; nothing added";
      return false;
    }
    current.InsertItem(std::make_unique<TodoItem>(item.text));
    return true;
  });
}

int DeleteCommand(CommandContext& context) {
  if (context.arguments.size() < 2) return UsageError("delete takes DATE TEXT...");
  if (IsOption(context.arguments[0])) return UsageError("delete has no option '" + context.arguments[0] + "'");
  // The words are converted just as for add, '?' included, so the words that added an item also
  // find it.
  const NamedItem item = ItemOf(context);
  if (!item.error.empty()) return Refuse(item.error);
  TodoStore store;
  DataFileState state;
  if (!LoadForCommand(store, state)) return kExitRefused;
  return SaveForCommand(store, state, [&](TodoStore& current, std::string& refusal) {
    // Only the whole text matches, date and words; part of an item's words removes nothing.
    if (!current.RemoveItem(TodoItem(item.text))) {
      refusal = "no such item in todo.db: " + Utf8FromItem(item.text);
      return false;
    }
    return true;
  });
}
