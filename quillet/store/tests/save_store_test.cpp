/*
 * Checks what SaveStore leaves on disk: the items as CR LF lines in the data file, the file before
 * it as the backup, and no temporary files. The save writes a separate save file and renames it
 * into place, and the backup likewise goes through a new name, so that a whole copy exists at
 * every step. The first tests cover content, leftovers, file modes and links. The later ones
 * install a FaultyFileSystem that fails or kills the save at a chosen call; the save then runs in
 * a child process, and the parent looks at the files that are left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

using Texts = std::vector<std::string>;
namespace fs = std::filesystem;

TEST(SaveStore, WritesItemsInOrderWithCrLf) {
  TodoStore store;
  ScratchFolder dir;
  // The items are given out of order. The empty one sorts first and is written as a line end
  // alone, so the file begins with CR LF.
  FillStore(store, {"93/12/25 b", "", "93/12/24 a"});
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "\r\n93/12/24 a\r\n93/12/25 b\r\n");
}

TEST(SaveStore, AnEmptyStoreGivesAnEmptyFile) {
  TodoStore store;
  ScratchFolder dir;
  store.ResetStore();
  SaveStore(store);
  // The file must exist with no bytes: an empty list is saved like any other, not by leaving the
  // file out.
  EXPECT_TRUE(fs::exists(kDataFileName));
  EXPECT_EQ(fs::file_size(kDataFileName), 0u);
}

TEST(SaveStore, KeepsThePreviousFileAsBackup) {
  TodoStore store;
  ScratchFolder dir;
  LoadStore(store);  // no todo.db yet
  store.InsertItem(std::make_unique<TodoItem>("93/12/24 first"));
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 first\r\n");
  EXPECT_FALSE(fs::exists(kBackupFileName)) << "the first save makes no backup";

  store.InsertItem(std::make_unique<TodoItem>("93/12/25 second"));
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 first\r\n93/12/25 second\r\n");
  EXPECT_EQ(ReadBytes(kBackupFileName), "93/12/24 first\r\n");

  // Nothing was changed since the last save, yet the backup still moves on: it now holds both
  // lines, and the copy with "first" alone is gone.
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kBackupFileName), "93/12/24 first\r\n93/12/25 second\r\n");
  EXPECT_FALSE(fs::exists(kSaveFileName));
  // Both files now have the same content, so only their identity tells them apart. Were they two
  // names of one file, an editor writing into one in place would change the backup too.
  EXPECT_FALSE(fs::equivalent(kDataFileName, kBackupFileName));
}

TEST(SaveStore, RewritesALoadedFileSortedCutAndWithoutRepeats) {
  TodoStore store;
  ScratchFolder dir;
  // Covers three changes at once: the lines are sorted, the second "b" goes, and 60 letters are
  // cut to 50. The backup must still hold the uncut bytes, as the data file no longer does.
  const std::string original = "b\r\n" + std::string(60, 'c') + "\r\na\r\nb\r\n";
  WriteBytes(kDataFileName, original);
  LoadStore(store);
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "a\r\nb\r\n" + std::string(50, 'c') + "\r\n");
  EXPECT_EQ(ReadBytes(kBackupFileName), original);
}

TEST(SaveStore, Of1200LinesWritesTheThousandReadAndKeepsTheWholeFileAsBackup) {
  TodoStore store;
  ScratchFolder dir;
  std::string original;
  // Writes 5000 down to 3801. The first thousand lines read are 5000 to 4001, so the 200 lowest
  // numbers never reach the store.
  for (int i = 0; i < 1200; ++i) original += "93/12/24 " + std::to_string(5000 - i) + "\r\n";
  WriteBytes(kDataFileName, original);
  LoadStore(store);
  SaveStore(store);
  LoadStore(store);
  EXPECT_EQ(store.ItemCount(), 1000);
  EXPECT_EQ(store.ItemAt(0).Text(), "93/12/24 4001");  // lines 5000 down to 4001
  EXPECT_EQ(ReadBytes(kBackupFileName), original);
  // Only one earlier file is kept: this second save puts the thousand-line file in the backup's
  // place, and the 200 unread lines are then in neither file.
  SaveStore(store);
  EXPECT_NE(ReadBytes(kBackupFileName), original);
}

TEST(SaveStore, LeavesABackupAloneWhenThereIsNoDataFile) {
  TodoStore store;
  // todo.bk may then be the only copy of the data (a data file deleted or
  // lost); the save must not throw it away.
  ScratchFolder dir;
  WriteBytes(kBackupFileName, "93/12/24 only copy\r\n");
  LoadStore(store);
  store.InsertItem(std::make_unique<TodoItem>("93/12/25 new"));
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/25 new\r\n");
  EXPECT_EQ(ReadBytes(kBackupFileName), "93/12/24 only copy\r\n");
}

TEST(SaveStore, ReplacesASaveFileLeftByAnUnfinishedSave) {
  TodoStore store;
  ScratchFolder dir;
  // The leftover is 9 bytes and the new content 3, so writing over it without emptying it first
  // would leave a visible tail in the data file.
  WriteBytes(kSaveFileName, "half a fi");
  FillStore(store, {"a"});
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "a\r\n");
  EXPECT_FALSE(fs::exists(kSaveFileName));
}

TEST(SaveStore, ReplacesANewBackupLeftByAnUnfinishedSave) {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes(kDataFileName, "93/12/24 old\r\n");
  WriteBytes(kBackupFileName, "90/01/01 older\r\n");
  // The half-written copy must not become the backup; the new backup has to be made afresh from
  // the data file.
  WriteBytes(kNewBackupFileName, "half a fi");
  LoadStore(store);
  store.InsertItem(std::make_unique<TodoItem>("93/12/24 new"));
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 new\r\n93/12/24 old\r\n");
  EXPECT_EQ(ReadBytes(kBackupFileName), "93/12/24 old\r\n");
  EXPECT_FALSE(fs::exists(kNewBackupFileName));
}

TEST(SaveStore, DoesNotWriteThroughALinkPlantedAsTheSaveFile) {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes("victim", "untouched");
  // Opening the save file by name and following the link would write the items into "victim". The
  // save must replace the link itself.
  fs::create_symlink("victim", kSaveFileName);
  FillStore(store, {"a"});
  SaveStore(store);
  EXPECT_EQ(ReadBytes("victim"), "untouched");
  EXPECT_EQ(ReadBytes(kDataFileName), "a\r\n");
}

// The user's file keeps who may read it: a private todo.db stays private.
TEST(SaveStore, KeepsTheModeAndOwnerOfTheDataFile) {
  TodoStore store;
  // The save puts a new file in the old one's place, so the mode has to be carried over on
  // purpose. With a usual umask of 022, for example, a new file could not get the group write bit
  // of 0664 just by being created.
  for (fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0604), fs::perms(0664)}) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, "93/12/24 old\r\n");
    fs::permissions(kDataFileName, mode);
    // Only root may give a file to another user, so owner and group are checked only then. The two
    // ids differ so that a mix-up of user and group would show.
    const bool root = ::geteuid() == 0;
    if (root) {
      ASSERT_EQ(::chown(kDataFileName, 4321, 4322), 0);
    }
    LoadStore(store);
    store.InsertItem(std::make_unique<TodoItem>("93/12/24 new"));
    SaveStore(store);
    struct stat info {};
    ASSERT_EQ(::stat(kDataFileName, &info), 0);
    // The mask leaves out the file type, which st_mode holds beside the permission bits.
    EXPECT_EQ(info.st_mode & 07777, static_cast<unsigned>(mode));
    if (root) {
      EXPECT_EQ(info.st_uid, 4321u);
      EXPECT_EQ(info.st_gid, 4322u);
    }
    EXPECT_EQ(ReadBytes(kDataFileName), "93/12/24 new\r\n93/12/24 old\r\n");
  }
}

// todo.db may be a link to a file kept elsewhere; the save goes to that
// file (its backup and its temporary file beside it) and the link stays.
TEST(SaveStore, SavesThroughALinkIntoItsTarget) {
  TodoStore store;
  struct LinkCase {
    const char* what;
    std::string linkTarget;  // "@" stands for the scratch folder
    const char* targetFile;
  };
  // "link to a link" goes from the data file to hop and from there to keep/data.txt, so following
  // one link is not enough: the save would then replace hop, which is checked at the end of the
  // loop.
  const LinkCase cases[] = {
      {"relative link", "keep/data.txt", "keep/data.txt"},
      {"absolute link", "@/keep/data.txt", "keep/data.txt"},
      {"link to a link", "hop", "keep/data.txt"},
      {"link in the same folder", "data.txt", "data.txt"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    fs::create_directory("keep");
    WriteBytes(c.targetFile, "93/12/24 old\r\n");
    fs::permissions(c.targetFile, fs::perms(0600));
    fs::create_symlink("keep/data.txt", "hop");
    std::string target = c.linkTarget;
    // The scratch folder's path is known only at run time, so the absolute target is put together
    // here.
    if (target[0] == '@') target = dir.Path().string() + target.substr(1);
    fs::create_symlink(target, kDataFileName);

    LoadStore(store);
    store.InsertItem(std::make_unique<TodoItem>("93/12/24 new"));
    SaveStore(store);
    EXPECT_TRUE(fs::is_symlink(kDataFileName));
    EXPECT_EQ(fs::read_symlink(kDataFileName), target);
    EXPECT_EQ(ReadBytes(c.targetFile), "93/12/24 new\r\n93/12/24 old\r\n");
    EXPECT_EQ(fs::status(c.targetFile).permissions(), fs::perms(0600));
    // For "data.txt" the parent path is empty, and joining a name to it gives the plain name in
    // the current folder.
    const fs::path folder = fs::path(c.targetFile).parent_path();
    EXPECT_EQ(ReadBytes(folder / kBackupFileName), "93/12/24 old\r\n");
    EXPECT_FALSE(fs::exists(folder / kSaveFileName));
    // A save file beside the link would be in the wrong folder: a rename works only within one
    // file system, and the target may be on another.
    EXPECT_FALSE(fs::exists(kSaveFileName));
    EXPECT_TRUE(fs::is_symlink("hop"));
  }
}

// --- A save failed at each of its steps --------------------------------

const std::string kOlder = "90/01/01 older\r\n";
const std::string kOld = "93/12/24 old\r\n";
// "new" stands before "old" although it was added later, because the store is sorted.
const std::string kNew = "93/12/24 new\r\n93/12/24 old\r\n";

// todo.db holds kOld, todo.bk kOlder, and the store the new content.
void PrepareSave(TodoStore& store) {
  WriteBytes(kBackupFileName, kOlder);
  WriteBytes(kDataFileName, kOld);
  // The load comes before the tests install their faulty file system, so the calls they count and
  // fail are those of the save alone.
  LoadStore(store);
  store.InsertItem(std::make_unique<TodoItem>("93/12/24 new"));
}

// The occurrence counts the calls of one kind from 1: Open 2 is the second open of the save,
// whatever other calls lie between. The two texts are what the files must hold afterwards.
struct StepFailure {
  const char* step;
  FsOp op;
  int occurrence;
  int errnoValue;
  int exitCode;  // 0: the failure is ignored and the save completes
  std::string data;
  std::string backup;
};

TEST(SaveStoreDeathTest, AFailedStepLeavesACompleteCopy) {
  TodoStore store;
  // The rows follow the order of the save. Until the second rename the data file stays kOld; once
  // it is done the data is kNew, even if a later step ends the program with an error. If that
  // rename fails, the backup is already kOld, as its own rename came first. A failed link still
  // gives a kOld backup, so the copy must then be made in another way. The exit code depends on
  // the error as well as the step: creating the save file gives 5 for EACCES and 4 for EMFILE.
  const StepFailure failures[] = {
      {"open the folder to lock it", FsOp::Open, 1, EACCES, 5, kOld, kOlder},
      {"lock the folder", FsOp::TryLock, 1, ENOLCK, 101, kOld, kOlder},
      {"read the data file's owner", FsOp::Status, 1, EACCES, 0, kNew, kOld},
      {"create the save file", FsOp::Open, 2, EACCES, 5, kOld, kOlder},
      {"create the save file", FsOp::Open, 2, EMFILE, 4, kOld, kOlder},
      {"give the save file the data file's mode", FsOp::SetMode, 1, EIO, 101, kOld, kOlder},
      {"write the save file", FsOp::Write, 1, ENOSPC, 101, kOld, kOlder},
      {"write the save file", FsOp::Write, 1, EIO, 101, kOld, kOlder},
      {"flush the save file", FsOp::Sync, 1, EIO, 101, kOld, kOlder},
      {"close the save file", FsOp::Close, 1, EIO, 101, kOld, kOlder},
      {"link the new backup (no second names here)", FsOp::Link, 1, EPERM, 0, kNew, kOld},
      {"link the new backup", FsOp::Link, 1, EIO, 0, kNew, kOld},
      {"rename the new backup over the old", FsOp::Rename, 1, EACCES, 0, kNew, kOlder},
      {"move the save file into place", FsOp::Rename, 2, EACCES, 5, kOld, kOld},
      {"open the folder", FsOp::Open, 3, EACCES, 5, kNew, kOld},
      {"flush the folder", FsOp::Sync, 2, EIO, 101, kNew, kOld},
      {"flush the folder, not supported", FsOp::Sync, 2, EINVAL, 0, kNew, kOld},
      {"close the folder", FsOp::Close, 2, EIO, 101, kNew, kOld},
      {"close the locked folder", FsOp::Close, 3, EIO, 0, kNew, kOld},
  };
  for (const StepFailure& f : failures) {
    SCOPED_TRACE(f.step);
    ScratchFolder dir;
    PrepareSave(store);
    FaultyFileSystem faulty;
    faulty.FailOccurrence(f.op, f.occurrence, f.errnoValue);
    {
      // Installed before the child is started, which inherits it, and removed at the end of the
      // block, before the parent reads the files.
      ScopedFileSystem use(faulty);
      // The empty pattern for exit code 0 matches whatever the child prints; the other codes must
      // come with an error message.
      EXPECT_EXIT(
          {
            SaveStore(store);
            std::exit(0);
          },
          testing::ExitedWithCode(f.exitCode), f.exitCode ? "Run-time error" : "");
    }
    EXPECT_EQ(ReadBytes(kDataFileName), f.data);
    EXPECT_EQ(ReadBytes(kBackupFileName), f.backup);
    // A save that fails but is still running can tidy up, so neither temporary file may remain.
    EXPECT_FALSE(fs::exists(kSaveFileName));
    EXPECT_FALSE(fs::exists(kNewBackupFileName));
  }
}

// Every call of the save in turn fails; whatever happens, todo.db holds the
// old or the new content whole, and a save that ends normally wrote the new.
TEST(SaveStoreDeathTest, EveryCallFailedInTurnLeavesACompleteCopy) {
  TodoStore store;
  for (bool withDataFile : {true, false}) {
    int calls = 0;
    {
      // A first run without faults counts the calls of a whole save, which gives the range for the
      // loop below. The count is taken anew for a first save, since that one has no earlier file
      // to back up.
      ScratchFolder dir;
      if (withDataFile) PrepareSave(store); else FillStore(store, {"93/12/24 new", "93/12/24 old"});
      FaultyFileSystem counting;
      ScopedFileSystem use(counting);
      SaveStore(store);
      calls = static_cast<int>(counting.Log().size());
    }
    // With an empty log the loop would not run at all, and the test would pass without having
    // tried anything.
    ASSERT_GE(calls, 6);
    for (int call = 1; call <= calls; ++call) {
      for (int errnoValue : {EIO, EACCES, ENOSPC}) {
        SCOPED_TRACE(testing::Message() << "call " << call << " errno " << errnoValue
                                        << (withDataFile ? "" : " (first save)"));
        ScratchFolder dir;
        if (withDataFile) PrepareSave(store); else FillStore(store, {"93/12/24 new", "93/12/24 old"});
        FaultyFileSystem faulty;
        faulty.FailCall(call, errnoValue);
        ScopedFileSystem use(faulty);
        // The child exits with 99 only if SaveStore came back normally but the file is not the new
        // content. Any other ending passes, be it a reported error or a completed save.
        EXPECT_EXIT(
            {
              SaveStore(store);
              std::exit(ReadBytes(kDataFileName) == kNew ? 0 : 99);
            },
            [](int status) { return !testing::ExitedWithCode(99)(status); }, "");
        const std::string data = ReadBytes(kDataFileName);
        if (withDataFile) {
          EXPECT_TRUE(data == kOld || data == kNew) << data;
          const std::string backup = ReadBytes(kBackupFileName);
          EXPECT_TRUE(backup == kOld || backup == kOlder) << backup;
        } else {
          // In a first save there is no old content to fall back on, so the file is either not
          // there yet or whole; a partly written one is the failure looked for. With nothing to
          // back up, no backup may appear either.
          EXPECT_TRUE(data == "<missing>" || data == kNew) << data;
          EXPECT_FALSE(fs::exists(kBackupFileName));
        }
        EXPECT_FALSE(fs::exists(kSaveFileName));
        EXPECT_FALSE(fs::exists(kNewBackupFileName));
      }
    }
  }
}

// The save is killed before each of its calls in turn: todo.db holds the
// old or the new content whole, and the backup that existed before the save
// exists at every moment, with the older or the old content.
TEST(SaveStoreDeathTest, AKillBeforeAnyCallKeepsTheBackup) {
  TodoStore store;
  int calls = 0;
  {
    ScratchFolder dir;
    PrepareSave(store);
    FaultyFileSystem counting;
    ScopedFileSystem use(counting);
    SaveStore(store);
    calls = static_cast<int>(counting.Log().size());
  }
  ASSERT_GE(calls, 6);
  // The round after the last call kills nothing: the save must then end with 0, which shows that
  // the count covered all of its calls.
  for (int call = 1; call <= calls + 1; ++call) {
    SCOPED_TRACE(testing::Message() << "killed before call " << call);
    ScratchFolder dir;
    PrepareSave(store);
    FaultyFileSystem faulty;
    faulty.KillBeforeCall(call);
    {
      ScopedFileSystem use(faulty);
      EXPECT_EXIT(
          {
            SaveStore(store);
            std::exit(0);
          },
          testing::ExitedWithCode(call <= calls ? FaultyFileSystem::kKilledExitCode : 0), "");
    }
    const std::string data = ReadBytes(kDataFileName);
    const std::string backup = ReadBytes(kBackupFileName);
    EXPECT_TRUE(data == kOld || data == kNew) << "todo.db: " << data;
    // Leftover temporary files are not checked here, because a killed process cannot remove them.
    // A missing backup would read as "<missing>" and fail this line.
    EXPECT_TRUE(backup == kOld || backup == kOlder) << "todo.bk: " << backup;
  }
}

}  // namespace
