// libFuzzer target: any bytes as the shell's groups file. Besides the
// sanitizers' checks it holds the reader to its promises: what it reads is
// written back as a file that reads to the same groups with nothing
// skipped, and the reading ends.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/programs/progman/groups_file.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool SameGroups(const ShellState& a, const ShellState& b) { return FormatGroups(a) == FormatGroups(b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ShellState state;
  int skipped = 0;
  if (!ParseGroups(text, state, &skipped)) {
    Check(state.groups.empty());
    return 0;
  }
  ShellState again;
  int skippedAgain = -1;
  Check(ParseGroups(FormatGroups(state), again, &skippedAgain));
  Check(skippedAgain == 0);
  Check(SameGroups(state, again));
  return 0;
}
