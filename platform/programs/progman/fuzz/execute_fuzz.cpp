// libFuzzer target: any bytes as the text of an execute request. Besides
// the sanitizers' checks it holds the parser and the request to their
// promises: no accepted parameter carries a control character, a request
// either succeeds whole or leaves nothing, every group it makes has an
// acceptable name whose file stem is made of safe characters only, and the
// groups file reads back to the same groups.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/programs/progman/execute_parser.h"
#include "platform/programs/progman/execute_request.h"
#include "platform/programs/progman/groups_file.h"
#include "platform/programs/progman/name_rules.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsSafeStem(const std::string& stem) {
  for (char c : stem)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return !stem.empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("PLATFORM_DRIVE_C", "/fuzz-drive-c", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ExecuteCommand> commands;
  if (ParseExecuteString(text, commands)) {
    Check(!commands.empty());
    for (const ExecuteCommand& command : commands)
      for (const std::string& parameter : command.parameters)
        for (unsigned char c : parameter) Check(c >= 0x20 && c != 0x7F);
  } else {
    Check(commands.empty());
  }

  ShellState before;
  before.groups.push_back(ProgramGroup{"Main", {ProgramItem{"C:\\M\\m.exe", "M", "", 0}}});
  before.activeGroup = 0;
  const ExecuteOutcome outcome = RunExecuteRequest(before, text);
  if (!outcome.ok) {
    Check(outcome.state.groups.empty() && outcome.changedGroups.empty() && !outcome.show);
    return 0;
  }
  for (const ProgramGroup& group : outcome.state.groups) {
    Check(IsAcceptableName(group.name) && IsSafeStem(SafeFileStem(group.name)));
    for (const ProgramItem& item : group.items) Check(IsAcceptableName(item.caption) && IsSafeStem(SafeFileStem(item.caption)));
  }
  ShellState back;
  int skipped = -1;
  Check(ParseGroups(FormatGroups(outcome.state), back, &skipped) && skipped == 0);
  Check(FormatGroups(back) == FormatGroups(outcome.state));
  return 0;
}
