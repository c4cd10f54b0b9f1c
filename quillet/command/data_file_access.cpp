#include "quillet/command/data_file_access.h"

#include <cstdio>
#include <string>

#include "platform/kernel/codepage1252.h"
#include "quillet/command/command_table.h"
#include "quillet/command/dos_error_text.h"

bool LoadForCommand(TodoStore& store, DataFileState& state) {
  LoadStore(store, state);
  // The window starts empty on such a file; a command that printed or
  // changed nothing would report a failure as success.
  if (state.readError != DOS_OK) {
    Refuse("cannot read todo.db: " + DosErrorText(state.readError));
    return false;
  }
  if (!state.foreign) return true;
  Refuse("todo.db in this folder is not a reminder file (another program's data); it is left as it is");
  return false;
}

int SaveForCommand(TodoStore& store, DataFileState& state, const std::function<bool(TodoStore&, std::string&)>& edit) {
  std::string refusal;
  const SaveOutcome outcome = SaveChange(store, state, [&](TodoStore& current) { return edit(current, refusal); });
  switch (outcome) {
    case SaveOutcome::Saved:
      return kExitDone;
    case SaveOutcome::Refused:
      return refusal.empty() ? kExitDone : Refuse(refusal);
    case SaveOutcome::ForeignFile:
      return Refuse("todo.db in this folder is not a reminder file (another program's data); it is left as it is");
  }
  return kExitRefused;
}

std::string Utf8FromItem(std::string_view item) {
  std::string text;
  for (unsigned char byte : item) {
    const char32_t code = UnicodeFrom1252(byte);
    AppendUtf8(text, code == 0 && byte != 0 ? U'?' : code);
  }
  return text;
}

std::string ItemFromUtf8(std::string_view text, bool& replaced) {
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t code = NextUtf8CodePoint(text, at);
    const int byte = code == kBrokenUtf8 ? -1 : Cp1252FromUnicode(code);
    if (byte < 0 || byte == '\r' || byte == '\n' || byte == 0x1a || byte == 0) {
      bytes += '?';
      replaced = true;
    } else {
      bytes += static_cast<char>(byte);
    }
  }
  return bytes;
}

void NoteReplacedCharacters() {
  std::fputs("quillet: characters that todo.db's code page (Windows-1252) cannot hold were written as '?'\n", stderr);
}
