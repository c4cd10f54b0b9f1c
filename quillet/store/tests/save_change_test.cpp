// SaveChange: a change is made on todo.db as it is at the save, so that
// what another writer saved since the store was read is kept; one save per
// change, todo.bk the file as it was just before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

// Returning true tells SaveChange to go on and save; a change that returns false is refused.
bool Add(TodoStore& store, const std::string& text) {
  store.InsertItem(std::make_unique<TodoItem>(text));
  return true;
}

// What another program does to the file between our read and our save.
struct OtherWriterCase {
  const char* what;
  // Runs after LoadStore and before SaveChange, in the same scratch folder, and so works on the
  // very file that the store was read from.
  std::function<void()> otherWriter;
  std::string expected;  // todo.db after our add of "93/12/25 mine"
};

TEST(SaveChange, KeepsWhatAnotherWriterSavedMeanwhile) {
  // In the first case the store knows only "old" when the other program adds "theirs"; "mine" must
  // land between the two, as 25 sorts between 24 and 26. The editor's text is 14 bytes like the
  // one it replaces, so the size alone cannot show that the file changed.
  const OtherWriterCase cases[] = {
      {"another program's save (a new file renamed into place)",
       [] {
         TodoStore other;
         LoadStore(other);
         other.InsertItem(std::make_unique<TodoItem>("93/12/26 theirs"));
         SaveStore(other);
       },
       "93/12/24 old\r\n93/12/25 mine\r\n93/12/26 theirs\r\n"},
      {"an editor rewriting the file in place, same size",
       [] { WriteBytes(kDataFileName, "93/12/24 new\r\n"); },
       "93/12/24 new\r\n93/12/25 mine\r\n"},
      {"the file removed", [] { std::filesystem::remove(kDataFileName); }, "93/12/25 mine\r\n"},
      {"nobody", [] {}, "93/12/24 old\r\n93/12/25 mine\r\n"},
  };
  for (const OtherWriterCase& c : cases) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, "93/12/24 old\r\n");
    TodoStore store;
    DataFileState state;
    LoadStore(store, state);
    c.otherWriter();
    const std::string before = std::filesystem::exists(kDataFileName) ? ReadBytes(kDataFileName) : "";
    EXPECT_EQ(SaveChange(store, state, [](TodoStore& s) { return Add(s, "93/12/25 mine"); }), SaveOutcome::Saved)
        << c.what;
    EXPECT_EQ(ReadBytes(kDataFileName), c.expected) << c.what;
    // Every expected line ends in CR LF, so counting the LFs gives the number of items. The store
    // must have taken in the other writer's items as well, not just the file on disk.
    EXPECT_EQ(StoreTexts(store).size(), static_cast<std::size_t>(std::count(c.expected.begin(), c.expected.end(), '\n')))
        << c.what << ": the store is the file";
    if (!before.empty()) {
      EXPECT_EQ(ReadBytes(kBackupFileName), before) << c.what << ": todo.bk is the file before";
    }
  }
}

TEST(SaveChange, NoticesItsOwnSaveAsNoChange) {
  ScratchFolder dir;
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  ASSERT_EQ(SaveChange(store, state, [](TodoStore& s) { return Add(s, "93/12/24 a"); }), SaveOutcome::Saved);
  // SaveChange must bring the state up to date with the file it wrote; otherwise the program's own
  // save would look like another writer's and cause a needless reload.
  EXPECT_FALSE(DataFileChanged(state));
  EXPECT_FALSE(ReloadIfChanged(store, state));
  WriteBytes(kDataFileName, "93/12/24 a\r\n93/12/24 b\r\n");
  EXPECT_TRUE(DataFileChanged(state));
  EXPECT_TRUE(ReloadIfChanged(store, state));
  EXPECT_EQ(StoreTexts(store), (std::vector<std::string>{"93/12/24 a", "93/12/24 b"}));
}

TEST(SaveChange, ARefusedChangeWritesNothing) {
  ScratchFolder dir;
  WriteBytes(kDataFileName, "93/12/24 old\r\n");
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  // Here the change does run and says no itself, unlike a file that SaveChange turns down before
  // the change is made.
  EXPECT_EQ(SaveChange(store, state, [](TodoStore&) { return false; }), SaveOutcome::Refused);
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 old\r\n");
  // The backup belongs to a save that goes ahead: made for a refused change, it would replace an
  // older copy for nothing.
  EXPECT_FALSE(std::filesystem::exists(kBackupFileName));
  EXPECT_FALSE(std::filesystem::exists(kSaveFileName));
}

}  // namespace
