// A look at todo.db (its stamp) that fails for another reason than the
// file's absence: a link loop, a file where a folder should be, an I/O
// error. Loading reads it as a file that cannot be read (an empty store,
// the cause kept for whoever wants to say it); a look for a change sees
// none and the next look tries again; a save stops rather than write its
// change alone over a file it could not look at.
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
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

struct LookFailure {
  int errnoValue;
  WORD dosError;
};

constexpr LookFailure kLookFailures[] = {
    {ELOOP, DOS_PATH_NOT_FOUND},
    {ENOTDIR, DOS_PATH_NOT_FOUND},
    {EIO, DOS_DISK_READ_ERROR},
    {EACCES, DOS_ACCESS_DENIED},
};

// Run in a child process: a run-time error report there ends only the child.
TEST(DataFileLookDeathTest, AFailedLookAtLoadingGivesAnEmptyStoreAndKeepsTheCause) {
  for (const LookFailure& failure : kLookFailures) {
    SCOPED_TRACE(testing::Message() << "errno " << failure.errnoValue);
    ScratchFolder dir;
    WriteBytes(kDataFileName, "93/12/24 a\r\n");
    EXPECT_EXIT(
        {
          TodoStore store;
          FillStore(store, {"left over"});
          DataFileState state;
          FaultyFileSystem fs;
          fs.FailOccurrence(FsOp::Status, 1, failure.errnoValue);
          {
            ScopedFileSystem use(fs);
            LoadStore(store, state);
          }
          std::exit(fs.Fired() && store.ItemCount() == 0 && state.readError == failure.dosError ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

TEST(DataFileLookDeathTest, ALinkLoopAtLoadingGivesAnEmptyStore) {
  ScratchFolder dir;
  std::filesystem::create_symlink(kDataFileName, kDataFileName);
  EXPECT_EXIT(
      {
        TodoStore store;
        DataFileState state;
        LoadStore(store, state);
        std::exit(store.ItemCount() == 0 && state.readError == DOS_PATH_NOT_FOUND ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(DataFileLook, ReadErrorTellsAFileThatCannotBeOpenedFromOneThatIsNotThere) {
  ScratchFolder dir;
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  EXPECT_EQ(state.readError, DOS_OK) << "no todo.db is no error";
  WriteBytes(kDataFileName, "93/12/24 a\r\n");
  {
    FaultyFileSystem fs;
    fs.FailOccurrence(FsOp::Open, 1, EACCES);
    ScopedFileSystem use(fs);
    LoadStore(store, state);
  }
  EXPECT_EQ(state.readError, DOS_ACCESS_DENIED);
  EXPECT_EQ(store.ItemCount(), 0);
  LoadStore(store, state);
  EXPECT_EQ(state.readError, DOS_OK) << "read";
  EXPECT_EQ(StoreTexts(store), (std::vector<std::string>{"93/12/24 a"}));
}

TEST(DataFileLookDeathTest, AFailedLookForAChangeSeesNoneAndTheNextLookTriesAgain) {
  for (const LookFailure& failure : kLookFailures) {
    SCOPED_TRACE(testing::Message() << "errno " << failure.errnoValue);
    ScratchFolder dir;
    WriteBytes(kDataFileName, "93/12/24 a\r\n");
    EXPECT_EXIT(
        {
          TodoStore store;
          DataFileState state;
          LoadStore(store, state);
          WriteBytes(kDataFileName, "93/12/24 a\r\n93/12/25 b\r\n");
          bool changedWhileFailing = true;
          FaultyFileSystem fs;
          fs.FailOccurrence(FsOp::Status, 1, failure.errnoValue);
          {
            ScopedFileSystem use(fs);
            changedWhileFailing = ReloadIfChanged(store, state);
          }
          const bool kept = store.ItemCount() == 1;
          const bool seenNext = ReloadIfChanged(store, state) && store.ItemCount() == 2;
          std::exit(fs.Fired() && !changedWhileFailing && kept && seenNext ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// A look that failed at the start: once the file can be looked at again,
// it shows as a change and is read.
TEST(DataFileLook, AFileThatCouldNotBeLookedAtIsReadOnceItCan) {
  ScratchFolder dir;
  std::filesystem::create_symlink(kDataFileName, kDataFileName);
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  EXPECT_FALSE(DataFileChanged(state)) << "still a loop";
  std::filesystem::remove(kDataFileName);
  WriteBytes(kDataFileName, "93/12/24 a\r\n");
  EXPECT_TRUE(ReloadIfChanged(store, state));
  EXPECT_EQ(StoreTexts(store), (std::vector<std::string>{"93/12/24 a"}));
  EXPECT_EQ(state.readError, DOS_OK);
}

// Fails every look at todo.db (and nothing else) with one errno value.
class DataFileLookFails final : public FileSystem {
 public:
  explicit DataFileLookFails(int errnoValue) : errno_(errnoValue) {}
  long Open(const std::string& path, OpenIntent intent) override { return real_.Open(path, intent); }
  long Read(long handle, void* buffer, std::size_t count) override { return real_.Read(handle, buffer, count); }
  long Write(long handle, const void* buffer, std::size_t count) override {
    return real_.Write(handle, buffer, count);
  }
  long Sync(long handle) override { return real_.Sync(handle); }
  long Close(long handle) override { return real_.Close(handle); }
  long Unlink(const std::string& path) override { return real_.Unlink(path); }
  long Rename(const std::string& from, const std::string& to) override { return real_.Rename(from, to); }
  long Link(const std::string& existing, const std::string& newPath) override {
    return real_.Link(existing, newPath);
  }
  long MakeDirectory(const std::string& path) override { return real_.MakeDirectory(path); }
  long Status(const std::string& path, FileStatus& status) override {
    if (std::filesystem::path(path).filename() == kDataFileName) return -errno_;
    return real_.Status(path, status);
  }

 private:
  FileSystem& real_ = RealFileSystem();
  int errno_;
};

// Under the save's lock todo.db is looked at again: a look that fails there
// leaves unknown what the file holds, so the save stops, nothing written
// (saving the change alone would drop every item of the file).
TEST(DataFileLookDeathTest, ASaveWhoseLookFailsWritesNothing) {
  ScratchFolder dir;
  WriteBytes(kDataFileName, "93/12/24 a\r\n");
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  EXPECT_EXIT(
      {
        DataFileLookFails fs(EIO);
        ScopedFileSystem use(fs);
        SaveChange(store, state, [](TodoStore& current) {
          current.InsertItem(std::make_unique<TodoItem>("93/12/25 mine"));
          return true;
        });
        std::exit(0);
      },
      testing::ExitedWithCode(100), "Run-time error 100");
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 a\r\n");
  EXPECT_FALSE(std::filesystem::exists(kBackupFileName));
}

}  // namespace
