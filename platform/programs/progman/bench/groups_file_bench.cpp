// What reading the shell's groups file costs with many groups (each with
// one item, as an installer leaves them): the text parsed, and the whole
// load of the file from the data folder. The time should grow with the
// number of groups, not its square; Google Benchmark fits the growth
// (the "BigO" line).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/programs/progman/groups_file.h"
#include "platform/programs/progman/program_shell.h"

namespace {

std::string GroupsText(int groups) {
  std::string text = "platform-progman groups 1\n";
  for (int i = 0; i < groups; ++i)
    text += "group\tGroup " + std::to_string(i) + "\nitem\tC:\\APP\\app" + std::to_string(i) + ".exe\tApp\t\t0\n";
  return text;
}

void BM_ParseGroups(benchmark::State& state) {
  const std::string text = GroupsText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ShellState parsed;
    benchmark::DoNotOptimize(ParseGroups(text, parsed));
    if (parsed.groups.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("groups lost");
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseGroups)->Arg(6000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

// A data folder of its own with the groups file in it; the published
// folders are named but never written (Load only starts the pass).
class DataFolder {
 public:
  explicit DataFolder(const std::string& text) {
    char templ[] = "/tmp/progman-bench-XXXXXX";
    if (mkdtemp(templ)) path_ = templ;
    std::ofstream(path_ + "/groups", std::ios::binary) << text;
  }
  ~DataFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ShellFolders Folders() const {
    return ShellFolders{path_, path_ + "/applications", path_ + "/directories", path_ + "/merged"};
  }

 private:
  std::string path_;
};

void BM_LoadGroupsFile(benchmark::State& state) {
  const DataFolder folder(GroupsText(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    ProgramShell shell(folder.Folders());
    std::string error;
    if (!shell.Load(&error)) state.SkipWithError(error.c_str());
    if (shell.State().groups.size() != static_cast<std::size_t>(state.range(0))) state.SkipWithError("groups lost");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadGroupsFile)->Arg(6000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
