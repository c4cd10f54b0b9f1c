/*
 * Wraps the store's load and save for the subcommands, turning each outcome into a message through
 * Refuse and an exit status. Text crosses here too: item bytes become UTF-8 on the way out, and
 * UTF-8 becomes item bytes on the way in, both by PlatformCodePage. The DataFileState filled by
 * the load is handed on to the save.
 */
#include "quillet/command/data_file_access.h"

#include <cstdio>
#include <string>

#include "platform/kernel/code_page.h"
#include "platform/kernel/codepage1252.h"
#include "quillet/command/command_table.h"
#include "quillet/command/dos_error_text.h"

bool LoadForCommand(TodoStore& store, DataFileState& state) {
  LoadStore(store, state);
  // The window starts empty on such a file; a command that printed or
  // changed nothing would report a failure as success.
  if (state.readError != DOS_OK) {
    // The read error is tested before the foreign mark, so a file that could not be read is
    // reported with its cause.
    Refuse("cannot read todo.db: " + DosErrorText(state.readError));
    return false;
  }
  if (!state.foreign) return true;
  Refuse("todo.db in this folder is not a reminder file (another program's data); it is left as it is");
  return false;
}

int SaveForCommand(TodoStore& store, DataFileState& state, const std::function<bool(TodoStore&, std::string&)>& edit) {
  std::string refusal;
  // The edit works on the store SaveChange passes in, so its tests must be made on that one; the
  // lambda only adds the place for its reason.
  const SaveOutcome outcome = SaveChange(store, state, [&](TodoStore& current) { return edit(current, refusal); });
  switch (outcome) {
    case SaveOutcome::Saved:
      return kExitDone;
    case SaveOutcome::Refused:
      // An edit that gives false without a reason had nothing to change, as when add finds the
      // item already there, and that counts as done.
      return refusal.empty() ? kExitDone : Refuse(refusal);
    case SaveOutcome::ForeignFile:
      return Refuse("todo.db in this folder is not a reminder file (another program's data); it is left as it is");
    case SaveOutcome::KeptAsItIs:
      return Refuse(state.kept == KeptFile::JoinedLines
                        ? "todo.db in this folder has lines that end in a line feed alone, read as one line; "
                          "saving would cut them, so it is left as it is"
                        : "todo.db in this folder holds UTF-8 text and the locale is not UTF-8 "
                          "(PLATFORM_CODEPAGE=utf-8 chooses UTF-8); saving would cut its characters, "
                          "so it is left as it is");
  }
  return kExitRefused;
}

std::string Utf8FromItem(std::string_view item) {
  const CodePage page = PlatformCodePage();
  std::string text;
  for (std::size_t at = 0; at < item.size();) {
    std::size_t length = 1;
    const char32_t code = CharAt(item, at, length, page);
    // A character of several bytes is copied unchanged. A single byte goes through its code point:
    // under Windows-1252 the byte E9 becomes C3 A9. Code 0 for a byte that is not 0 is shown as
    // '?'.
    if (length > 1) text.append(item.substr(at, length));
    else AppendUtf8(text, code == 0 && item[at] != 0 ? U'?' : code);
    at += length;
  }
  return text;
}

// `replaced` is only ever set to true, so the caller must start it as false.
std::string ItemFromUtf8(std::string_view text, bool& replaced) {
  const bool utf8 = PlatformCodePage() == CodePage::Utf8;
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    // NextUtf8CodePoint moves `at` past what it read; the start is kept so that the original bytes
    // can be copied.
    const std::size_t start = at;
    const char32_t code = NextUtf8CodePoint(text, at);
    // Line ends, Ctrl-Z and NUL would end the item or the file.
    const bool breaksLine = code == '\r' || code == '\n' || code == 0x1a || code == 0;
    if (utf8 && code != kBrokenUtf8 && !breaksLine) {
      bytes.append(text.substr(start, at - start));
      continue;
    }
    // -1 means there is no byte for it. Under Windows-1252 the euro sign becomes the byte 80,
    // while a Chinese character ends as '?'.
    const int byte = code == kBrokenUtf8 || utf8 ? -1 : Cp1252FromUnicode(code);
    if (byte < 0 || breaksLine) {
      bytes += '?';
      replaced = true;
    } else {
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

void NoteReplacedCharacters() {
  if (PlatformCodePage() == CodePage::Utf8) {
    std::fputs("quillet: line ends, NUL and bytes that are not UTF-8 were written as '?'\n", stderr);
  } else {
    std::fputs("quillet: characters that todo.db's code page (Windows-1252) cannot hold were written as '?'\n", stderr);
  }
}
