// A reminder file that saving would cut: lines that end in a LF alone and
// run past what one item holds, and UTF-8 text read under the Windows-1252
// code page. Its items are shown, but it is never written back: nothing
// changes on disk and no todo.bk is made from it. Files that save whole
// save as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/file_bytes.h"
#include "platform/testing/scoped_code_page.h"
#include "platform/testing/scratch_folder.h"
#include "quillet/store/data_file.h"
#include "quillet/store/todo_store.h"

namespace {

struct KeptCase {
  const char* what;
  CodePage page;
  std::string bytes;
  KeptFile kept;
};

const char* PageName(CodePage page) { return page == CodePage::Utf8 ? "UTF-8" : "Windows-1252"; }

const std::vector<KeptCase>& Cases() {
  static const std::vector<KeptCase> cases = {
      // Lines appended by `echo >>` after the reminder's own: the run of LF
      // lines is one line of more than 50 characters.
      {"LF lines appended to a reminder file", CodePage::Utf8,
       "27/01/05 dentist\r\n27/01/01 appended by script 1\n27/01/02 appended by script 2\n", KeptFile::JoinedLines},
      {"a file with LF line ends only", CodePage::Utf8,
       "27/01/05 first item\n27/01/06 second item\n27/01/07 third item\n", KeptFile::JoinedLines},
      {"LF lines under Windows-1252", CodePage::Windows1252,
       "27/01/05 first item\n27/01/06 second item\n27/01/07 third item\n", KeptFile::JoinedLines},
      {"UTF-8 text under Windows-1252", CodePage::Windows1252,
       "27/01/05 \xE6\x97\xA5\xE6\x9C\xAC\r\n27/01/06 plain\r\n", KeptFile::Utf8Text},
      {"a UTF-8 line of more than 50 bytes under Windows-1252", CodePage::Windows1252,
       "27/01/05 " + std::string(20, 'x') + "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\r\n",
       KeptFile::Utf8Text},
      // These save whole.
      {"the reminder's own file", CodePage::Utf8, "27/01/05 a\r\n27/01/06 b\r\n", KeptFile::No},
      {"a short line holding a LF (kept whole)", CodePage::Utf8, "27/01/05 a\nb\r\n", KeptFile::No},
      {"a long line without a LF (cut as ever)", CodePage::Utf8, "27/01/05 " + std::string(60, 'y') + "\r\n",
       KeptFile::No},
      {"UTF-8 text under UTF-8", CodePage::Utf8, "27/01/05 \xE6\x97\xA5\xE6\x9C\xAC\r\n", KeptFile::No},
      {"ASCII under Windows-1252", CodePage::Windows1252, "27/01/05 plain\r\n", KeptFile::No},
      {"a period file under Windows-1252", CodePage::Windows1252, "27/01/05 Caf\xE9 5\x80\r\n", KeptFile::No},
      {"a period file under UTF-8", CodePage::Utf8, "27/01/05 Caf\xE9 5\x80\r\n", KeptFile::No},
  };
  return cases;
}

std::string Describe(const KeptCase& c) { return std::string(c.what) + " (" + PageName(c.page) + ")"; }

TEST(KeptFile, SavingAFileThatWouldBeCutIsRefusedAndItsItemsAreShown) {
  for (const KeptCase& c : Cases()) {
    ScopedCodePage page(c.page);
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    TodoStore store;
    DataFileState state;
    LoadStore(store, state);
    EXPECT_EQ(state.kept, c.kept) << Describe(c);
    EXPECT_FALSE(state.foreign) << Describe(c);
    EXPECT_GT(store.ItemCount(), 0) << Describe(c) << ": the file's items are shown";

    bool edited = false;
    const SaveOutcome outcome = SaveChange(store, state, [&](TodoStore& s) {
      edited = true;
      s.InsertItem(std::make_unique<TodoItem>("27/01/09 x"));
      return true;
    });
    if (c.kept != KeptFile::No) {
      EXPECT_EQ(outcome, SaveOutcome::KeptAsItIs) << Describe(c);
      EXPECT_FALSE(edited) << Describe(c);
      EXPECT_EQ(ReadBytes(kDataFileName), c.bytes) << Describe(c) << ": the file is as it was";
      EXPECT_FALSE(std::filesystem::exists(kBackupFileName)) << Describe(c);
    } else {
      EXPECT_EQ(outcome, SaveOutcome::Saved) << Describe(c);
      EXPECT_TRUE(edited) << Describe(c);
      EXPECT_EQ(ReadBytes(kBackupFileName), c.bytes) << Describe(c) << ": the backup holds the file before";
    }
  }
}

// Once the file is mended (CR LF line ends), it saves again.
TEST(KeptFile, AMendedFileSavesAgain) {
  ScopedCodePage page(CodePage::Utf8);
  ScratchFolder dir;
  WriteBytes(kDataFileName, "27/01/05 first item\n27/01/06 second item\n27/01/07 third item\n");
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  ASSERT_EQ(state.kept, KeptFile::JoinedLines);
  WriteBytes(kDataFileName, "27/01/05 first item\r\n27/01/06 second item\r\n27/01/07 third item\r\n");
  const SaveOutcome outcome = SaveChange(store, state, [](TodoStore& s) {
    s.InsertItem(std::make_unique<TodoItem>("27/01/09 x"));
    return true;
  });
  EXPECT_EQ(outcome, SaveOutcome::Saved);
  EXPECT_EQ(state.kept, KeptFile::No);
  EXPECT_EQ(ReadBytes(kDataFileName),
            "27/01/05 first item\r\n27/01/06 second item\r\n27/01/07 third item\r\n27/01/09 x\r\n");
}

}  // namespace
