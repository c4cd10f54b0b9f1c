// The data folder of every entry of the `quillet` command: the order of the
// rules, the variables taken literally or ignored, and the test on the
// current folder's todo.db that keeps another program's file out.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/command/data_folder.h"
#include "quillet/store/data_file.h"

namespace {

using Environment = std::map<std::string, std::string>;

// A variable that is absent from `environment` is unset, which is a different case from one set to
// "". An empty `folder` means that no data folder can be chosen.
struct FolderCase {
  const char* what;
  Environment environment;
  bool currentFolderHoldsReminderFile;
  std::optional<std::string> folder;
};

// Several cases set more than one source, so that the result shows which rule wins: the first has
// all three variables and a reminder file, and still gives "/data/q".
TEST(DataFolder, FollowsTheRulesInOrder) {
  const FolderCase cases[] = {
      {"QUILLET_DIR first", {{"QUILLET_DIR", "/data/q"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, true,
       "/data/q"},
      {"QUILLET_DIR taken literally: '-'", {{"QUILLET_DIR", "-"}, {"HOME", "/home/u"}}, false, "-"},
      {"QUILLET_DIR relative, as given", {{"QUILLET_DIR", "notes"}, {"HOME", "/home/u"}}, false, "notes"},
      {"QUILLET_DIR empty counts as unset", {{"QUILLET_DIR", ""}, {"HOME", "/home/u"}}, false,
       "/home/u/.local/share/quillet"},
      {"the current folder's reminder file before XDG", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, true, "."},
      {"XDG_DATA_HOME when absolute", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, false, "/xdg/quillet"},
      {"a relative XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/u"}}, false,
       "/home/u/.local/share/quillet"},
      {"an empty XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, false,
       "/home/u/.local/share/quillet"},
      {"HOME last", {{"HOME", "/home/u"}}, false, "/home/u/.local/share/quillet"},
      {"nothing set: no folder", {}, false, std::nullopt},
      {"an empty HOME: no folder", {{"HOME", ""}}, false, std::nullopt},
      {"nothing set but a reminder file here", {}, true, "."},
  };
  for (const FolderCase& c : cases) {
    // Answers as getenv does, with a null pointer for an unset name. The pointer returned for a
    // set one belongs to the case's own map, which outlives the call.
    const EnvironmentReader read = [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(ChooseDataFolder(read, c.currentFolderHoldsReminderFile), c.folder) << c.what;
  }
}

// What lies in the current folder under the name todo.db.
struct CurrentFolderCase {
  // `make` is a plain function pointer, so the lambdas in the table cannot capture anything; they
  // work through the current folder.
  const char* what;
  void (*make)();
  bool taken;
};

TEST(DataFolder, TakesTheCurrentFolderOnlyForAReminderFile) {
  const CurrentFolderCase cases[] = {
      {"no todo.db", [] {}, false},
      {"a reminder file", [] { WriteBytes(kDataFileName, "93/12/24 Dentist\r\n"); }, true},
      {"an empty todo.db (an empty store saves as one)", [] { WriteBytes(kDataFileName, ""); }, true},
      {"a SQLite database", [] { WriteBytes(kDataFileName, std::string("SQLite format 3\0\x10\0", 18)); }, false},
      {"another tool's list with LF line ends", [] { WriteBytes(kDataFileName, "buy milk\nwater plants\n"); },
       false},
      {"a folder named todo.db", [] { std::filesystem::create_directory(kDataFileName); }, false},
      {"a dangling link", [] { std::filesystem::create_symlink("nowhere", kDataFileName); }, false},
  };
  for (const CurrentFolderCase& c : cases) {
    ScratchFolder dir;
    c.make();
    EXPECT_EQ(CurrentFolderHoldsReminderFile(), c.taken) << c.what;
  }
}

}  // namespace
