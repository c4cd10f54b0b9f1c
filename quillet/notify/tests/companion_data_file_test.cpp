// The companion's reading of todo.db: a read error is survived (the
// reminder ends on one), and the next change is read.
#include "quillet/notify/companion_data_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/todo_store.h"

namespace {

TEST(CompanionDataFile, ReadErrorIsSurvivedAndTheNextChangeRead) {
  ScratchFolder folder;
  WriteBytes(kDataFileName, "26/03/14 a\r\n");
  TodoStore store;
  DataFileState state;
  {
    FaultyFileSystem fs;
    // Only the first read fails, and only within this block; the reads further down go to the real
    // file system.
    fs.FailOccurrence(FsOp::Read, 1, EIO);
    ScopedFileSystem use(fs);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadCompanionDataFile(store, state, true), DataFileRead::Failed);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read todo.db"), std::string::npos);
    // Shows that the failure came from the planted error and not from something else about the
    // file.
    EXPECT_TRUE(fs.Fired());
  }
  // The failed look is remembered in the state, so the same file is not tried again until it
  // changes.
  EXPECT_EQ(ReadCompanionDataFile(store, state, false), DataFileRead::Unchanged);
  // The file grows from 12 to 24 bytes, so the change shows in its size even if both writes carry
  // the same time.
  WriteBytes(kDataFileName, "26/03/14 a\r\n26/03/14 b\r\n");
  EXPECT_EQ(ReadCompanionDataFile(store, state, false), DataFileRead::Read);
  EXPECT_EQ(store.ItemCount(), 2);
}

TEST(CompanionDataFile, AFileThatCannotBeLookedAtIsSaidAndReadOnceItCan) {
  ScratchFolder folder;
  // Following a link to itself fails, so the file cannot even be looked at, unlike the read error
  // above.
  std::filesystem::create_symlink(kDataFileName, kDataFileName);  // a link loop
  TodoStore store;
  DataFileState state;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadCompanionDataFile(store, state, true), DataFileRead::Failed);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read todo.db (DOS error 3)"), std::string::npos);
  // The loop is still there, which counts as no change and not as a second failure.
  EXPECT_EQ(ReadCompanionDataFile(store, state, false), DataFileRead::Unchanged);
  // The link has to go first, as a write would follow it and fail in the same way.
  std::filesystem::remove(kDataFileName);
  WriteBytes(kDataFileName, "26/03/14 a\r\n");
  EXPECT_EQ(ReadCompanionDataFile(store, state, false), DataFileRead::Read);
  EXPECT_EQ(store.ItemCount(), 1);
}

TEST(CompanionDataFile, ForeignFileIsNoItemsAndSaidOnce) {
  ScratchFolder folder;
  // The length is given because the text holds zero bytes: without it the string would end after
  // the 15 characters before the first one.
  WriteBytes(kDataFileName, std::string("SQLite format 3\0\x10\x00", 18));
  TodoStore store;
  DataFileState state;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadCompanionDataFile(store, state, true), DataFileRead::Read);
  WriteBytes(kDataFileName, std::string("SQLite format 3\0\x10\x00 more", 23));
  // A foreign file counts as read, with no items, and is read again once it has changed. Only the
  // message is held back the second time.
  EXPECT_EQ(ReadCompanionDataFile(store, state, false), DataFileRead::Read);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(store.ItemCount(), 0);
  EXPECT_NE(said.find("not a reminder file"), std::string::npos);
  // The first and the last find agree only if the message was printed once over both reads.
  EXPECT_EQ(said.find("not a reminder file"), said.rfind("not a reminder file")) << said;
}

}  // namespace
