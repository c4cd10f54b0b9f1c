/*
 * Checks what LoadStore makes of the data file: how bytes split into lines, how lines become
 * sorted items without repeats of at most 50 characters, and that reading stops after 1000 lines.
 * The tests put a file into a scratch folder, load it and look at the store. A data file that is
 * missing, cannot be opened or is no ordinary file must give an empty store, whereas a failed read
 * must end the program. Loads that might hang or exit run in a child process, so that the test
 * program itself lives on.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/kernel/tests/faulty_file_system.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

using Texts = std::vector<std::string>;

// The items are listed in the store's order, which is sorted, and not in the order of the lines in
// the file.
struct LoadCase {
  const char* what;
  std::string bytes;
  Texts items;
};

TEST(LoadStore, FollowsTheTextReadingRules) {
  // The period's code page: every byte is a character, kept as read.
  ScopedCodePage page(CodePage::Windows1252);
  // One store serves all cases, so each load must also drop what the case before left: "Ctrl-Z
  // first" expects no items right after a case that left "a".
  TodoStore store;
  const std::string fifty(50, 'a');
  // A CR takes at most one LF with it: in "a\r\n\nb\r\n" the second LF opens the next line, and
  // "\nb" sorts before "a" because LF is 10 and 'a' is 97. The rest of a line past 50 characters
  // is dropped and does not become an item of its own. "\x1a" stands apart from the letter after
  // it where that letter is a hexadecimal digit.
  const LoadCase cases[] = {
      {"empty file", "", {}},
      {"one line", "93/12/24 x\r\n", {"93/12/24 x"}},
      {"last line without line end", "93/12/24 x\r\n93/12/25 y", {"93/12/24 x", "93/12/25 y"}},
      {"CR alone ends a line", "b\ra\r", {"a", "b"}},
      {"empty lines become one empty item", "\r\n\r\nz\r\n", {"", "z"}},
      {"LF alone is an ordinary character", "93/12/24 b\na\nc\n", {"93/12/24 b\na\nc\n"}},
      {"LF after CR LF starts a line", "a\r\n\nb\r\n", {"\nb", "a"}},
      {"one LF only belongs to the line end", "a\r\n\n", {"\n", "a"}},
      {"Ctrl-Z ends the file", "a\r\nb\x1a\r\nc\r\n", {"a", "b"}},
      {"Ctrl-Z at the start of a line", "a\r\n\x1a" "b\r\n", {"a"}},
      {"Ctrl-Z first", "\x1a" "a\r\n", {}},
      {"long line cut to 50", fifty + "bbbbbbbbbb\r\nc\r\n", {fifty, "c"}},
      {"sorted and without repeats", "b\r\na\r\nb\r\na\r\n", {"a", "b"}},
      {"bytes kept as read", "\xE9\x01\x7f\r\n", {"\xE9\x01\x7f"}},
  };
  for (const LoadCase& c : cases) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    LoadStore(store);
    EXPECT_EQ(StoreTexts(store), c.items) << c.what;
  }
}

TEST(LoadStore, LineEndsSplitAcrossReadBlocksStillCount) {
  TodoStore store;
  // A CR at the end of one read block and its LF at the start of the next.
  ScratchFolder dir;
  // With blocks of 8192 bytes the CR is the last byte of the first block and the LF the first of
  // the second. If the pair were not joined, the next item would read "\nsecond".
  std::string bytes(8191, 'x');
  bytes += "\r\nsecond\r\n";
  WriteBytes(kDataFileName, bytes);
  LoadStore(store);
  EXPECT_EQ(StoreTexts(store), (Texts{"second", std::string(50, 'x')}));
}

TEST(LoadStore, WithoutADataFileTheStoreIsEmpty) {
  TodoStore store;
  ScratchFolder dir;
  // The store starts filled, so that the zero below is the work of the load and not of a fresh
  // store.
  FillStore(store, {"left over"});
  LoadStore(store);
  EXPECT_EQ(store.ItemCount(), 0);
}

TEST(LoadStore, ADirectoryNamedLikeTheDataFileGivesAnEmptyStore) {
  TodoStore store;
  ScratchFolder dir;
  // On Linux a directory can be opened for reading and only the read fails. A failed read of an
  // ordinary file ends the program, so this case must take another path.
  std::filesystem::create_directory(kDataFileName);
  LoadStore(store);
  EXPECT_EQ(store.ItemCount(), 0);
}

// A pipe would wait for a writer, /dev/zero would never end: neither is a
// data file, and loading must come back at once with an empty store.
TEST(LoadStoreDeathTest, APipeOrADeviceNamedLikeTheDataFileGivesAnEmptyStore) {
  TodoStore store;
  for (const char* kind : {"pipe", "link to /dev/zero", "link to /dev/urandom"}) {
    ScratchFolder dir;
    if (std::string(kind) == "pipe") {
      ASSERT_EQ(::mkfifo(kDataFileName, 0600), 0);
    } else {
      // substr(8) drops "link to " and leaves the device's path as the target.
      std::filesystem::create_symlink(std::string(kind).substr(8), kDataFileName);
    }
    // The load runs in a child with a five-second alarm: if it hangs, SIGALRM kills the child,
    // which is not an exit with 0, and the test fails instead of standing still.
    EXPECT_EXIT(
        {
          ::alarm(5);
          FillStore(store, {"left over"});
          LoadStore(store);
          std::exit(store.ItemCount() == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << kind;
  }
}

TEST(LoadStore, AFileThatCannotBeOpenedGivesAnEmptyStore) {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes(kDataFileName, "a\r\n");
  FaultyFileSystem fs;
  // The error is injected and not made with file permissions, because root may open a file
  // whatever its mode.
  fs.FailOccurrence(FsOp::Open, 1, EACCES);
  ScopedFileSystem use(fs);
  LoadStore(store);
  EXPECT_EQ(store.ItemCount(), 0);
}

TEST(LoadStoreDeathTest, AReadErrorEndsTheProgramWithTheErrorNumber) {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes(kDataFileName, "a\r\n");
  FaultyFileSystem fs;
  // A failed read must not pass for an empty file: the store would then lack the items, and a
  // later save would write that loss to disk.
  fs.FailOccurrence(FsOp::Read, 1, EIO);
  ScopedFileSystem use(fs);
  EXPECT_EXIT(LoadStore(store), testing::ExitedWithCode(100), "Run-time error 100");
}

// Counts down, so the file is in reverse of the store's order. Adding 100000 keeps the numbers at
// six digits for the counts used here, which makes text order the same as number order.
std::string NumberedLines(int count) {
  std::string bytes;
  for (int i = count; i > 0; --i) bytes += "93/12/24 line " + std::to_string(100000 + i) + "\r\n";
  return bytes;
}

TEST(LoadStore, ReadsTheFirst1000LinesOnly) {
  TodoStore store;
  ScratchFolder dir;
  WriteBytes(kDataFileName, NumberedLines(1200));
  LoadStore(store);
  ASSERT_EQ(store.ItemCount(), 1000);
  // The lines were written in descending order: 1200 down to 201 are read.
  EXPECT_EQ(store.ItemAt(0).Text(), "93/12/24 line 100201");
  EXPECT_EQ(store.ItemAt(999).Text(), "93/12/24 line 101200");
}

TEST(LoadStore, RepeatedLinesCountTowardsTheThousand) {
  TodoStore store;
  ScratchFolder dir;
  std::string bytes;
  for (int i = 0; i < 1000; ++i) bytes += "same\r\n";
  bytes += "late\r\n";
  WriteBytes(kDataFileName, bytes);
  LoadStore(store);
  EXPECT_EQ(StoreTexts(store), (Texts{"same"}));
}

TEST(LoadStore, SurvivesBadInput) {
  TodoStore store;
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string hugeLine = std::string(20 * 1024 * 1024, 'h') + "\r\nafter\r\n";
  // An items value of -1 means that no exact count is expected; the limits below still apply.
  const struct {
    const char* what;
    std::string bytes;
    int items;
  } cases[] = {
      {"random bytes", noise, -1},
      {"a huge line", hugeLine, 2},
      {"100,000 lines", NumberedLines(100000), 1000},
  };
  for (const auto& c : cases) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    LoadStore(store);
    if (c.items >= 0) {
      EXPECT_EQ(store.ItemCount(), c.items) << c.what;
    }
    EXPECT_LE(store.ItemCount(), 1000) << c.what;
    for (int i = 0; i < store.ItemCount(); ++i) {
      EXPECT_LE(store.ItemAt(i).Text().size(), 50u) << c.what;
      if (i > 0) {
        // Strictly less, so this checks both the order and that no two items are equal.
        EXPECT_LT(CompareTexts(store.ItemAt(i - 1).Text(), store.ItemAt(i).Text()), 0) << c.what;
      }
    }
  }
}

}  // namespace
