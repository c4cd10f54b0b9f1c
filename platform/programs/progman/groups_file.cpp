#include "platform/programs/progman/groups_file.h"

#include <unordered_set>
#include <vector>

#include "platform/kernel/ansi_to_oem.h"
#include "platform/programs/progman/item_program.h"
#include "platform/programs/progman/name_rules.h"

namespace {

constexpr std::string_view kHeader = "platform-progman groups 1";

// Empty fields are kept because position gives a field its meaning: an item without an icon path
// still yields five fields, the fourth empty. The views point into the caller's text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// UTF-8 back to the platform's character set; false for a character it
// cannot hold or a control character.
bool FromUtf8(std::string_view text, std::string& out) {
  out = OemToAnsi(text, '\x01');
  if (AnsiToOem(out) != text) return false;
  for (unsigned char c : out)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool ParseItem(const std::vector<std::string_view>& f, ProgramItem& item) {
  if (f.size() != 5) return false;
  if (!FromUtf8(f[1], item.commandLine) || !FromUtf8(f[2], item.caption) || !FromUtf8(f[3], item.iconPath))
    return false;
  ItemProgram program;
  if (!IsAcceptableName(item.caption) || !ResolveItemProgram(item.commandLine, program)) return false;
  // Five digits at most keep the sum within an int: 99999 is the largest, and 65536 to 99999 then
  // fail the 0xFFFF test.
  if (f[4].empty() || f[4].size() > 5) return false;
  int index = 0;
  for (char c : f[4]) {
    if (c < '0' || c > '9') return false;
    index = index * 10 + (c - '0');
  }
  if (index > 0xFFFF) return false;
  item.iconIndex = index;
  return true;
}

}  // namespace

std::string FormatGroups(const ShellState& state) {
  std::string text(kHeader);
  text += '\n';
  for (const ProgramGroup& group : state.groups) {
    text += "group\t" + AnsiToOem(group.name) + "\n";
    for (const ProgramItem& item : group.items) {
      text += "item\t" + AnsiToOem(item.commandLine) + "\t" + AnsiToOem(item.caption) + "\t" +
              AnsiToOem(item.iconPath) + "\t" + std::to_string(item.iconIndex) + "\n";
    }
  }
  return text;
}

bool ParseGroups(std::string_view text, ShellState& state, int* skippedLines) {
  state = ShellState{};
  int skipped = 0;
  const size_t firstEnd = text.find('\n');
  if (text.substr(0, firstEnd) != kHeader) {
    if (skippedLines) *skippedLines = 0;
    return false;
  }
  text.remove_prefix(firstEnd == std::string_view::npos ? text.size() : firstEnd + 1);
  bool inGroup = false;  // items before the first group line belong nowhere
  // The names read so far, so that a file of many groups is read in
  // linear time (a search of the groups per line would be quadratic).
  std::unordered_set<std::string> names;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    const std::vector<std::string_view> f = Fields(line);
    std::string name;
    ProgramItem item;
    if (f[0] == "group" && f.size() == 2 && FromUtf8(f[1], name) && IsAcceptableName(name) &&
        names.insert(NameKey(name)).second) {
      state.groups.push_back(ProgramGroup{name, {}});
      inGroup = true;
    } else if (f[0] == "item" && inGroup && ParseItem(f, item)) {
      state.groups.back().items.push_back(item);
    } else {
      // The items of a group line that was not understood go with it.
      if (f[0] == "group") inGroup = false;
      ++skipped;
    }
  }
  if (skippedLines) *skippedLines = skipped;
  return true;
}
