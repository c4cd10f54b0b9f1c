/*
 * Exercises the DOS-style file functions on real files, checking both the error number returned
 * and what is left on disk. Opening hands back a handle through an out parameter, which must be
 * kNoDosHandle after a failure. The functions reach the system through a replaceable FileSystem,
 * so some tests install one that writes in small pieces or fails a chosen call. Relative names
 * depend on ScratchFolder making its folder the current one, so it has to exist before a test
 * touches any file.
 */
#include "platform/kernel/dos_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(DosFile, WritesAndReadsAFileByBareName) {
  ScratchFolder dir;
  DosHandle file = kNoDosHandle;
  ASSERT_EQ(DosCreate("note.txt", file), DOS_OK);
  EXPECT_EQ(DosWrite(file, "hello\r\n", 7), DOS_OK);
  EXPECT_EQ(DosCommit(file), DOS_OK);
  EXPECT_EQ(DosClose(file), DOS_OK);
  EXPECT_EQ(ReadBytes(dir.Path() / "note.txt"), "hello\r\n");

  ASSERT_EQ(DosOpenRead("note.txt", file), DOS_OK);
  // Smaller than the file on purpose: the seven bytes arrive as 4, then 3, then 0. The end of the
  // file is DOS_OK with a count of 0, so a reader must look at the count and not wait for an
  // error.
  char buffer[4];
  std::size_t done = 0;
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, done), DOS_OK);
  EXPECT_EQ(std::string(buffer, done), "hell");
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, done), DOS_OK);
  EXPECT_EQ(std::string(buffer, done), "o\r\n");
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, done), DOS_OK);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DosClose(file), DOS_OK);

  // Creating again empties the file.
  ASSERT_EQ(DosCreate("note.txt", file), DOS_OK);
  EXPECT_EQ(DosClose(file), DOS_OK);
  EXPECT_EQ(ReadBytes("note.txt"), "");
}

TEST(DosFile, ReportsFailuresAsDosErrorNumbers) {
  ScratchFolder dir;
  fs::create_directory("folder");
  WriteBytes("plain", "x");
  DosHandle file = kNoDosHandle;
  EXPECT_EQ(DosOpenRead("missing", file), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(file, kNoDosHandle);
  // A plain file used as a folder is a wrong path, which has its own number, unlike a name that is
  // merely missing.
  EXPECT_EQ(DosOpenRead("plain/inside", file), DOS_PATH_NOT_FOUND);
  // Linux lets a folder be opened read-only, so this refusal needs a check beyond the open itself.
  EXPECT_EQ(DosOpenRead("folder", file), DOS_ACCESS_DENIED);
  EXPECT_EQ(DosCreate("folder", file), DOS_ACCESS_DENIED);
  EXPECT_EQ(DosCreateNew("plain", file), DOS_FILE_EXISTS);
  EXPECT_EQ(DosDelete("missing"), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(DosRename("missing", "other"), DOS_FILE_NOT_FOUND);
  EXPECT_EQ(DosMakeDirectory("folder"), DOS_FILE_EXISTS);
  EXPECT_EQ(DosLink("plain", "folder"), DOS_FILE_EXISTS);
  EXPECT_EQ(DosClose(12345), DOS_INVALID_HANDLE);
}

// A pipe or a device is not a file: opening one must neither wait for a
// writer nor hand out a handle whose reading never ends.
TEST(DosFile, OpenReadTakesOnlyARegularFile) {
  ScratchFolder dir;
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  fs::create_symlink("/dev/zero", "zero");
  fs::create_symlink("/dev/null", "null");
  WriteBytes("plain", "x");
  fs::create_symlink("plain", "to-plain");
  for (const char* name : {"pipe", "zero", "null"}) {
    // Each open runs in a child process. If it blocks, the alarm's signal ends the child after
    // five seconds and the case fails, where a direct call would hang the whole run. The child
    // exits with 0 only if access was denied and no handle was given out.
    EXPECT_EXIT(
        {
          ::alarm(5);
          DosHandle file = kNoDosHandle;
          const WORD error = DosOpenRead(name, file);
          std::exit(error == DOS_ACCESS_DENIED && file == kNoDosHandle ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << name;
  }
  DosHandle file = kNoDosHandle;
  ASSERT_EQ(DosOpenRead("to-plain", file), DOS_OK) << "a link to a file is read";
  char byte = 0;
  std::size_t done = 0;
  EXPECT_EQ(DosRead(file, &byte, 1, done), DOS_OK);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(DosClose(file), DOS_OK);
}

// The link itself makes the name taken, whatever it points to, so the call fails and the target
// keeps its bytes.
TEST(DosFile, CreateNewDoesNotFollowALink) {
  ScratchFolder dir;
  WriteBytes("target", "keep");
  fs::create_symlink("target", "link");
  DosHandle file = kNoDosHandle;
  EXPECT_EQ(DosCreateNew("link", file), DOS_FILE_EXISTS);
  EXPECT_EQ(ReadBytes("target"), "keep");
}

// What counts is the file behind the names, not their spelling or content: both kinds of link
// match, while one and two hold the same byte and still differ. A missing name matches nothing,
// not even itself.
TEST(DosFile, SameFileFollowsLinksAndFolderNames) {
  ScratchFolder dir;
  WriteBytes("one", "1");
  WriteBytes("two", "1");
  std::filesystem::create_directory("sub");
  ASSERT_EQ(::link("one", "hard"), 0);
  std::filesystem::create_symlink("one", "soft");
  struct Case {
    const char* first;
    const char* second;
    bool same;
  };
  const Case cases[] = {
      {"one", "one", true},       {"one", "hard", true},  {"soft", "one", true},
      {"sub/../one", "one", true}, {"one", "two", false}, {"one", "missing", false},
      {"missing", "missing", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DosSameFile(c.first, c.second), c.same) << c.first << " " << c.second;
}

TEST(DosFile, DeletesRenamesLinksAndMakesDirectories) {
  ScratchFolder dir;
  WriteBytes("a", "first");
  WriteBytes("b", "second");
  EXPECT_EQ(DosRename("a", "b"), DOS_OK);  // replaces b
  EXPECT_EQ(ReadBytes("b"), "first");
  EXPECT_FALSE(fs::exists("a"));
  EXPECT_EQ(DosLink("b", "c"), DOS_OK);
  EXPECT_TRUE(fs::equivalent("b", "c"));
  // b and c are two names of one file, so deleting b must leave the bytes reachable through c.
  EXPECT_EQ(DosDelete("b"), DOS_OK);
  EXPECT_EQ(ReadBytes("c"), "first");
  EXPECT_EQ(DosMakeDirectory("sub"), DOS_OK);
  EXPECT_TRUE(fs::is_directory("sub"));
  EXPECT_EQ(DosCommitDirectory("."), DOS_OK);
  EXPECT_EQ(DosCommitDirectory("missing"), DOS_FILE_NOT_FOUND);
}

TEST(DosFile, WriteGoesOnAfterAPartialWriteAndFailsOnAFullDisk) {
  // A file system that takes at most three bytes per call.
  class Trickle final : public FileSystem {
   public:
    long Open(const std::string& p, OpenIntent i) override { return real.Open(p, i); }
    long Read(long h, void* b, std::size_t n) override { return real.Read(h, b, n); }
    // Ten bytes go out as 3, 3, 3 and 1, so DosWrite has to loop and move on through its buffer.
    // When full is set the result is 0, which carries no errno; the caller must take it as a
    // failure, or it would repeat the call for ever.
    long Write(long h, const void* b, std::size_t n) override {
      if (full) return 0;
      return real.Write(h, b, n < 3 ? n : 3);
    }
    long Sync(long h) override { return real.Sync(h); }
    long Close(long h) override { return real.Close(h); }
    long Unlink(const std::string& p) override { return real.Unlink(p); }
    long Rename(const std::string& a, const std::string& b) override { return real.Rename(a, b); }
    long Link(const std::string& a, const std::string& b) override { return real.Link(a, b); }
    long MakeDirectory(const std::string& p) override { return real.MakeDirectory(p); }
    long TryLock(long h) override { return real.TryLock(h); }
    long Status(const std::string& p, FileStatus& s) override { return real.Status(p, s); }
    long ReadLink(const std::string& p, std::string& t) override { return real.ReadLink(p, t); }
    long SetMode(long h, unsigned m) override { return real.SetMode(h, m); }
    long SetOwner(long h, unsigned o, unsigned g) override { return real.SetOwner(h, o, g); }
    FileSystem& real = RealFileSystem();
    bool full = false;
  } trickle;

  ScratchFolder dir;
  // Declared after trickle and so destroyed before it, which keeps the installed pointer from
  // outliving its object.
  ScopedFileSystem use(trickle);
  DosHandle file = kNoDosHandle;
  ASSERT_EQ(DosCreate("t", file), DOS_OK);
  EXPECT_EQ(DosWrite(file, "0123456789", 10), DOS_OK);
  trickle.full = true;
  EXPECT_EQ(DosWrite(file, "more", 4), DOS_DISK_WRITE_ERROR);
  EXPECT_EQ(DosClose(file), DOS_OK);
  EXPECT_EQ(ReadBytes("t"), "0123456789");
}

TEST(DosFile, TheSeamCarriesInjectedFailures) {
  ScratchFolder dir;
  WriteBytes("f", "data");
  FaultyFileSystem faulty;
  faulty.FailOccurrence(FsOp::Read, 1, EIO);
  ScopedFileSystem use(faulty);
  DosHandle file = kNoDosHandle;
  ASSERT_EQ(DosOpenRead("f", file), DOS_OK);
  char buffer[8];
  // Starts above 0 so that the check below shows that a failed read resets the count.
  std::size_t done = 7;
  EXPECT_EQ(DosRead(file, buffer, sizeof buffer, done), DOS_DISK_READ_ERROR);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(DosClose(file), DOS_OK);
  // Shows that the error came from the planted fault and not from somewhere else.
  EXPECT_TRUE(faulty.Fired());
}

TEST(DosFile, ADirectoryFlushThatIsNotSupportedCountsAsDone) {
  ScratchFolder dir;
  FaultyFileSystem faulty;
  // fsync answers EINVAL where a descriptor does not support syncing, so that is passed over. EIO
  // is a real failure and must come through as a write error.
  faulty.FailOccurrence(FsOp::Sync, 1, EINVAL);
  {
    // The inner scope takes the first file system out again before the second is installed.
    ScopedFileSystem use(faulty);
    EXPECT_EQ(DosCommitDirectory("."), DOS_OK);
  }
  FaultyFileSystem failing;
  failing.FailOccurrence(FsOp::Sync, 1, EIO);
  ScopedFileSystem use(failing);
  EXPECT_EQ(DosCommitDirectory("."), DOS_DISK_WRITE_ERROR);
}

// Whether a name may be replaced is seen without following a link at the
// name and without waiting on a pipe; nothing is changed by looking.
TEST(DosFile, OpeningAnExistingFileToWriteTakesOnlyARegularFileAtTheName) {
  struct Case {
    const char* what;
    // Works on a relative name, so it must run after the scratch folder of its own case is made.
    std::function<void()> plant;
    WORD result;
  };
  const Case cases[] = {
      {"a regular file", [] { WriteBytes("name", "kept"); }, DOS_OK},
      {"nothing", [] {}, DOS_FILE_NOT_FOUND},
      {"a link to a file", [] { fs::create_symlink("victim", "name"); }, DOS_ACCESS_DENIED},
      {"a dangling link", [] { fs::create_symlink("nowhere", "name"); }, DOS_ACCESS_DENIED},
      {"a pipe", [] { ASSERT_EQ(mkfifo("name", 0600), 0); }, DOS_ACCESS_DENIED},
      {"a folder", [] { fs::create_directory("name"); }, DOS_ACCESS_DENIED},
      {"a device, through a link", [] { fs::create_symlink("/dev/null", "name"); }, DOS_ACCESS_DENIED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder dir;
    WriteBytes("victim", "victim's bytes");
    c.plant();
    DosHandle file = kNoDosHandle;
    // Opening a pipe for writing normally waits for a reader. On another thread such a wait can be
    // noticed after ten seconds and reported.
    auto open = std::async(std::launch::async, [&] { return DosOpenWriteExisting("name", file); });
    const bool ended = open.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    int reader = -1;
    // Without a reader a stuck open would never return, and get() below would wait with it. The
    // reader is closed only after get() has its result.
    if (!ended) reader = ::open("name", O_RDONLY | O_NONBLOCK);  // lets a waiting open go on
    EXPECT_EQ(open.get(), c.result);
    if (reader >= 0) ::close(reader);
    EXPECT_TRUE(ended) << "the open waited";
    EXPECT_EQ(file == kNoDosHandle, c.result != DOS_OK);
    if (file != kNoDosHandle) {
      EXPECT_EQ(DosClose(file), DOS_OK);
    }
    EXPECT_EQ(ReadBytes("victim"), "victim's bytes");
    if (c.result == DOS_OK) {
      // The open must not empty the file, as DosCreate would.
      EXPECT_EQ(ReadBytes("name"), "kept");
    }
    // Following the dangling link with creation allowed would have made this file.
    EXPECT_FALSE(fs::exists("nowhere"));
  }
}

// A temporary file is made beside a name, in the same folder with the same
// extension, under a name nobody had: never over a planted link or file.
TEST(DosFile, ATemporaryFileIsNewAndBesideTheName) {
  ScratchFolder dir;
  fs::create_directory("folder");
  // The files stay in place between rounds, so each round must find another name; a repeated one
  // would leave the set with fewer than three entries.
  std::set<std::string> made;
  for (int i = 0; i < 3; ++i) {
    std::string temporary;
    DosHandle file = kNoDosHandle;
    ASSERT_EQ(DosCreateTemporary("folder/quillet.exe", temporary, file), DOS_OK);
    EXPECT_EQ(DosWrite(file, "new", 3), DOS_OK);
    EXPECT_EQ(DosClose(file), DOS_OK);
    EXPECT_EQ(fs::path(temporary).parent_path(), "folder") << temporary;
    EXPECT_EQ(fs::path(temporary).extension(), ".exe") << temporary;
    EXPECT_NE(temporary, "folder/quillet.exe");
    EXPECT_EQ(ReadBytes(temporary), "new");
    made.insert(temporary);
  }
  EXPECT_EQ(made.size(), 3u) << "each name is fresh";
  // A name without an extension in a folder with a dot in its name.
  std::string temporary;
  DosHandle file = kNoDosHandle;
  fs::create_directory("a.b");
  // Looking for the last dot in the whole path would take .b/readme as the extension; only the
  // part after the slash counts.
  ASSERT_EQ(DosCreateTemporary("a.b/readme", temporary, file), DOS_OK);
  EXPECT_EQ(DosClose(file), DOS_OK);
  EXPECT_EQ(fs::path(temporary).parent_path(), "a.b") << temporary;
  EXPECT_EQ(fs::path(temporary).extension(), "") << temporary;

  // Renamed over a link, it replaces the link and leaves its target alone.
  WriteBytes("victim", "victim's bytes");
  // A relative link target is resolved from the link's own folder, so ../victim is the file
  // written just above.
  fs::create_symlink("../victim", "folder/quillet.hlp");
  ASSERT_EQ(DosCreateTemporary("folder/quillet.hlp", temporary, file), DOS_OK);
  EXPECT_EQ(DosWrite(file, "new", 3), DOS_OK);
  EXPECT_EQ(DosClose(file), DOS_OK);
  // This is the way to replace a file by a finished one: write beside it, close, then rename.
  // Rename acts on the link itself, whereas writing through the name would have changed the
  // victim.
  EXPECT_EQ(DosRename(temporary, "folder/quillet.hlp"), DOS_OK);
  EXPECT_FALSE(fs::is_symlink("folder/quillet.hlp"));
  EXPECT_EQ(ReadBytes("folder/quillet.hlp"), "new");
  EXPECT_EQ(ReadBytes("victim"), "victim's bytes");
  EXPECT_EQ(DosCreateTemporary("missing/x.txt", temporary, file), DOS_FILE_NOT_FOUND);
  // The variable still held the number of the handle closed above, so the failed call itself must
  // have reset it.
  EXPECT_EQ(file, kNoDosHandle);
}

}  // namespace
