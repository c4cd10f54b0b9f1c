// SaveChange failed or killed at each of its file-system calls in turn,
// after another program saved since this one read todo.db: todo.db holds
// the other program's file or that file with this change, whole, and what
// the other program saved is never lost (not even to a failed re-read).
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

namespace {

namespace fs = std::filesystem;

const std::string kOlder = "90/01/01 older\r\n";
const std::string kOld = "93/12/24 old\r\n";
// What the other program saved after this one read kOld.
const std::string kTheirs = "93/12/24 old\r\n93/12/26 theirs\r\n";
// kTheirs with this program's change.
const std::string kMerged = "93/12/24 old\r\n93/12/25 mine\r\n93/12/26 theirs\r\n";

// This program has read kOld (todo.bk kOlder); then the other program saved
// kTheirs, which made kOld its todo.bk.
void ReadThenAnotherSaves(TodoStore& store, DataFileState& state) {
  WriteBytes(kBackupFileName, kOlder);
  WriteBytes(kDataFileName, kOld);
  LoadStore(store, state);
  TodoStore other;
  LoadStore(other);
  other.InsertItem(std::make_unique<TodoItem>("93/12/26 theirs"));
  SaveStore(other);
}

SaveOutcome AddMine(TodoStore& store, DataFileState& state) {
  return SaveChange(store, state, [](TodoStore& current) {
    current.InsertItem(std::make_unique<TodoItem>("93/12/25 mine"));
    return true;
  });
}

// The calls a SaveChange makes when nothing fails.
int CountCalls() {
  ScratchFolder dir;
  TodoStore store;
  DataFileState state;
  ReadThenAnotherSaves(store, state);
  FaultyFileSystem counting;
  ScopedFileSystem use(counting);
  EXPECT_EQ(AddMine(store, state), SaveOutcome::Saved);
  EXPECT_EQ(ReadBytes(kDataFileName), kMerged);
  return static_cast<int>(counting.Log().size());
}

// What must hold after any failure or kill: todo.db whole, with the other
// program's item, and a backup at every moment.
void ExpectNothingLost() {
  const std::string data = ReadBytes(kDataFileName);
  const std::string backup = ReadBytes(kBackupFileName);
  EXPECT_TRUE(data == kTheirs || data == kMerged) << "todo.db: " << data;
  EXPECT_TRUE(backup == kOld || backup == kTheirs) << "todo.bk: " << backup;
}

// Every call in turn fails with each error; a run that ends normally
// saved the change on the other program's file.
TEST(SaveChangeDeathTest, EveryCallFailedInTurnKeepsTheOtherWritersSave) {
  const int calls = CountCalls();
  ASSERT_GE(calls, 8);
  for (int call = 1; call <= calls; ++call) {
    for (int errnoValue : {EIO, EACCES, EMFILE, ENOSPC}) {
      SCOPED_TRACE(testing::Message() << "call " << call << " of " << calls << " fails with errno " << errnoValue);
      ScratchFolder dir;
      TodoStore store;
      DataFileState state;
      ReadThenAnotherSaves(store, state);
      FaultyFileSystem faulty;
      faulty.FailCall(call, errnoValue);
      {
        ScopedFileSystem use(faulty);
        EXPECT_EXIT(
            {
              const SaveOutcome outcome = AddMine(store, state);
              std::exit(outcome == SaveOutcome::Saved && ReadBytes(kDataFileName) == kMerged ? 0 : 99);
            },
            [](int status) { return !testing::ExitedWithCode(99)(status); }, "");
      }
      ExpectNothingLost();
      // A failed save removes what it made (a killed one cannot: the next
      // save does).
      EXPECT_FALSE(fs::exists(kSaveFileName));
      EXPECT_FALSE(fs::exists(kNewBackupFileName));
    }
  }
}

// The saving program is killed before each of its calls in turn.
TEST(SaveChangeDeathTest, AKillBeforeAnyCallKeepsTheOtherWritersSave) {
  const int calls = CountCalls();
  for (int call = 1; call <= calls + 1; ++call) {
    SCOPED_TRACE(testing::Message() << "killed before call " << call << " of " << calls);
    ScratchFolder dir;
    TodoStore store;
    DataFileState state;
    ReadThenAnotherSaves(store, state);
    FaultyFileSystem faulty;
    faulty.KillBeforeCall(call);
    {
      ScopedFileSystem use(faulty);
      EXPECT_EXIT(
          {
            AddMine(store, state);
            std::exit(0);
          },
          testing::ExitedWithCode(call <= calls ? FaultyFileSystem::kKilledExitCode : 0), "");
    }
    ExpectNothingLost();
    if (call > calls) {
      EXPECT_EQ(ReadBytes(kDataFileName), kMerged);
    }
  }
}

}  // namespace
