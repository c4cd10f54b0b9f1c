/*
 * Applies a parsed request to a copy of the shell's state, passing one ExecuteOutcome from command
 * to command. RunExecuteRequest looks each name up in kCommands, checks the parameter count and
 * calls the handler, which changes the outcome or returns false with an error. Later commands see
 * what earlier ones did, above all the active group that AddItem and DeleteItem work on. Handlers
 * undo nothing on failure, because RunExecuteRequest then drops the whole outcome except its
 * error.
 */
#include "platform/programs/progman/execute_request.h"

#include <cctype>
#include <iterator>
#include <utility>

#include "platform/programs/progman/execute_parser.h"
#include "platform/programs/progman/item_program.h"
#include "platform/programs/progman/name_rules.h"

namespace {

using Parameters = std::vector<std::string>;

// A decimal number in [low, high]; false for anything else.
bool ParseNumber(const std::string& text, int low, int high, int& value) {
  // At most five digits keep `n` at 99999 or below, so it cannot overflow, yet admit 65535, the
  // largest bound used here. `value` is written only on success.
  if (text.empty() || text.size() > 5) return false;
  int n = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    n = n * 10 + (c - '0');
  }
  if (n < low || n > high) return false;
  value = n;
  return true;
}

bool Refuse(ExecuteOutcome& out, std::string why) {
  out.error = std::move(why);
  return false;
}

void NoteChanged(ExecuteOutcome& outcome, const std::string& group) {
  for (const std::string& name : outcome.changedGroups)
    if (SameName(name, group)) return;
  outcome.changedGroups.push_back(group);
}

bool CreateGroup(const Parameters& p, ExecuteOutcome& out) {
  std::string why;
  if (!IsAcceptableName(p[0], &why)) return Refuse(out, "CreateGroup: the group name is refused: " + why);
  int index = FindGroup(out.state, p[0]);
  // An existing group keeps its items and its spelling and is not noted as changed; it only
  // becomes active.
  if (index < 0) {
    out.state.groups.push_back(ProgramGroup{p[0], {}});
    index = static_cast<int>(out.state.groups.size()) - 1;
    NoteChanged(out, p[0]);
  }
  out.state.activeGroup = index;
  return true;
}

bool ShowGroup(const Parameters& p, ExecuteOutcome& out) {
  const int index = FindGroup(out.state, p[0]);
  if (index < 0) return Refuse(out, "ShowGroup: no such group");
  int showCommand = 0;
  if (!ParseNumber(p[1], 1, 8, showCommand)) return Refuse(out, "ShowGroup: bad show command");
  out.state.activeGroup = index;
  // Uses the group's stored spelling, not the request's, and overwrites what an earlier ShowGroup
  // asked for.
  out.show = ShowRequest{out.state.groups[static_cast<size_t>(index)].name, showCommand};
  return true;
}

bool AddItem(const Parameters& p, ExecuteOutcome& out) {
  if (out.state.activeGroup < 0) return Refuse(out, "AddItem: no active group");
  ItemProgram program;
  std::string why;
  // Resolving is only a check here: `program` is dropped and the item keeps the command line as it
  // was sent.
  if (!ResolveItemProgram(p[0], program, &why)) return Refuse(out, "AddItem: " + why);
  ProgramItem item;
  item.commandLine = p[0];
  // An empty caption counts as none given. The default is empty too when the command line names no
  // file, and the name check below then refuses it.
  item.caption = p.size() > 1 && !p[1].empty() ? p[1] : DefaultItemCaption(p[0]);
  if (!IsAcceptableName(item.caption, &why))
    return Refuse(out, "AddItem: the caption is refused: " + why);
  item.iconPath = p.size() > 2 ? p[2] : std::string();
  // An empty index field leaves ProgramItem's own default in place.
  if (p.size() > 3 && !p[3].empty() && !ParseNumber(p[3], 0, 0xFFFF, item.iconIndex))
    return Refuse(out, "AddItem: bad icon index");
  ProgramGroup& group = out.state.groups[static_cast<size_t>(out.state.activeGroup)];
  bool replaced = false;
  // Overwriting in place keeps the item's position in the group. The loop goes on after a match,
  // so every item of that caption is overwritten.
  for (ProgramItem& existing : group.items) {
    if (SameName(existing.caption, item.caption)) {
      existing = item;
      replaced = true;
    }
  }
  if (!replaced) group.items.push_back(item);
  NoteChanged(out, group.name);
  return true;
}

bool DeleteGroup(const Parameters& p, ExecuteOutcome& out) {
  std::string why;
  if (!IsAcceptableName(p[0], &why)) return Refuse(out, "DeleteGroup: the group name is refused: " + why);
  int common = 0;
  // Unlike AddItem's icon index, an empty flag is refused: "DeleteGroup(A,)" has two parameters,
  // and ParseNumber rejects the empty one.
  if (p.size() > 1 && !ParseNumber(p[1], 0, 1, common)) return Refuse(out, "DeleteGroup: bad common-group flag");
  const int index = FindGroup(out.state, p[0]);
  if (index < 0) return Refuse(out, "DeleteGroup: no such group");
  RemoveGroup(out.state, index);
  out.deleted = true;
  return true;
}

bool DeleteItem(const Parameters& p, ExecuteOutcome& out) {
  if (out.state.activeGroup < 0) return Refuse(out, "DeleteItem: no active group");
  std::string why;
  if (!IsAcceptableName(p[0], &why)) return Refuse(out, "DeleteItem: the caption is refused: " + why);
  ProgramGroup& group = out.state.groups[static_cast<size_t>(out.state.activeGroup)];
  const int index = FindItem(group, p[0]);
  if (index < 0) return Refuse(out, "DeleteItem: no such item in " + group.name);
  group.items.erase(group.items.begin() + index);
  out.deleted = true;
  return true;
}

// The bounds protect the handlers, which read p[0], and in ShowGroup p[1], without looking at the
// size. Lowering a minimum means adding a check there.
struct CommandRule {
  const char* name;
  size_t minParameters;
  size_t maxParameters;
  bool (*run)(const Parameters&, ExecuteOutcome&);
};

constexpr CommandRule kCommands[] = {
    {"CreateGroup", 1, 2, CreateGroup},
    {"ShowGroup", 2, 2, ShowGroup},
    {"AddItem", 1, 4, AddItem},
    {"DeleteGroup", 1, 2, DeleteGroup},
    {"DeleteItem", 1, 1, DeleteItem},
};

// Ignores ASCII case, so "creategroup" finds CreateGroup; null means an unknown command.
const CommandRule* FindRule(const std::string& name) {
  for (const CommandRule& rule : kCommands)
    if (SameName(rule.name, name)) return &rule;
  return nullptr;
}

}  // namespace

ExecuteOutcome RunExecuteRequest(const ShellState& before, std::string_view text) {
  ExecuteOutcome outcome;
  // A failed request carries its reason and nothing else.
  auto failed = [](std::string why) {
    ExecuteOutcome nothing;
    nothing.error = std::move(why);
    return nothing;
  };
  std::vector<ExecuteCommand> commands;
  if (!ParseExecuteString(text, commands, &outcome.error)) return failed(outcome.error);
  outcome.state = before;
  for (const ExecuteCommand& command : commands) {
    const CommandRule* rule = FindRule(command.name);
    if (!rule) return failed("unknown command " + command.name);
    if (command.parameters.size() < rule->minParameters || command.parameters.size() > rule->maxParameters)
      return failed(std::string(rule->name) + ": wrong number of parameters");
    if (!rule->run(command.parameters, outcome)) return failed(outcome.error);
  }
  outcome.ok = true;
  return outcome;
}
