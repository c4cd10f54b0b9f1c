// todo.db in UTF-8 and in the period's Windows-1252: which one a file is
// read as, what a save writes, and the limits counted in characters.
#include "quillet/store/file_encoding.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/kernel/codepage1252.h"
#include "platform/testing/file_bytes.h"
#include "platform/testing/scratch_folder.h"
#include "platform/testing/scoped_code_page.h"
#include "quillet/store/data_file.h"
#include "quillet/store/tests/store_test_support.h"
#include "quillet/store/todo_store.h"

namespace {

using Texts = std::vector<std::string>;

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string kTo = "\xE6\x9D\xB1";  // 東, three bytes

// Whether `bytes` is valid UTF-8 by the kernel's reading of one character.
bool DecodesWhole(const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size();)
    if (NextUtf8CodePoint(bytes, at) == kBrokenUtf8) return false;
  return true;
}

TEST(Utf8Check, AgreesWithTheKernelsReadingWhereverTheBlocksEnd) {
  const std::string cases[] = {
      "",
      "plain ASCII\r\n",
      "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xD0\x9F\xD1\x80\xD0\xB8",
      kTo + "\xE4\xBA\xAC\xE3\x81\xA7",
      "\xF0\x9F\x8E\x82 birthday",
      "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",  // U+FFFF and U+10FFFF
      "Caf\xE9",                       // Windows-1252
      "\x93quoted\x94",
      "\xC3",                          // cut at the end
      "\xE6\x9D",
      "\xE6\x9D" "a",
      "\xC0\xAE",                      // overlong
      "\xE0\x9F\xBF",                  // overlong, three bytes
      "\xF0\x8F\xBF\xBF",              // overlong, four bytes
      "\xED\xA0\x80",                  // surrogate
      "\xF4\x90\x80\x80",              // past U+10FFFF
      "\xF5\x80\x80\x80",
      "\xFF",
      "\x80",
      "a\xC3\xA9\xA9",
  };
  for (const std::string& text : cases) {
    for (std::size_t cut = 0; cut <= text.size(); ++cut) {
      Utf8Check check;
      check.Feed(std::string_view(text).substr(0, cut));
      check.Feed(std::string_view(text).substr(cut));
      EXPECT_EQ(check.Valid(), DecodesWhole(text)) << "\"" << text << "\" cut at " << cut;
    }
  }
}

struct ReadCase {
  const char* what;
  std::string bytes;
  Texts items;  // as UTF-8, in store order
};

TEST(DataFileEncoding, UnderUtf8AFileIsReadAsUtf8WhenAllOfItIsElseAsWindows1252) {
  ScopedCodePage page(CodePage::Utf8);
  const ReadCase cases[] = {
      {"ASCII", "26/05/01 plain\r\n", {"26/05/01 plain"}},
      {"UTF-8", "26/05/01 Caf\xC3\xA9 5\xE2\x82\xAC\r\n", {"26/05/01 Caf\xC3\xA9 5\xE2\x82\xAC"}},
      {"Windows-1252", "26/05/01 Caf\xE9 5\x80\r\n26/05/02 \x93na\xEFve\x94\r\n",
       {"26/05/01 Caf\xC3\xA9 5\xE2\x82\xAC", "26/05/02 \xE2\x80\x9Cna\xC3\xAFve\xE2\x80\x9D"}},
      // One invalid byte anywhere makes the whole file Windows-1252: its
      // UTF-8 line then reads as the period programs show it.
      {"mixed", "26/05/01 Caf\xC3\xA9\r\n26/05/02 Caf\xE9\r\n",
       {"26/05/01 Caf\xC3\x83\xC2\xA9", "26/05/02 Caf\xC3\xA9"}},
      {"invalid only in the skipped rest of a long line",
       "26/05/01 " + Repeat("x", 50) + "\xE9\r\n26/05/02 " + kTo + "\r\n",
       {"26/05/01 " + Repeat("x", 41), "26/05/02 \xC3\xA6\xC2\x9D\xC2\xB1"}},
      {"invalid only after the Ctrl-Z", "26/05/01 " + kTo + "\r\n\x1a\xE9\xE9", {"26/05/01 " + kTo}},
      {"a sequence cut by a line end", "26/05/01 \xE6\x9D\r\n\xB1\r\n",
       {"26/05/01 \xC3\xA6\xC2\x9D", "\xC2\xB1"}},
      // The five bytes Windows-1252 leaves unassigned keep their numbers.
      {"unassigned bytes", "26/05/01 \x81\x9D\xE9\r\n", {"26/05/01 \xC2\x81\xC2\x9D\xC3\xA9"}},
  };
  for (const ReadCase& c : cases) {
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.bytes);
    TodoStore store;
    DataFileState state;
    LoadStore(store, state);
    EXPECT_FALSE(state.foreign) << c.what;
    EXPECT_EQ(StoreTexts(store), c.items) << c.what;
  }
}

TEST(DataFileEncoding, APeriodFileIsSavedAsUtf8WithItsOldBytesInTheBackup) {
  ScopedCodePage page(CodePage::Utf8);
  ScratchFolder dir;
  const std::string period = "93/12/24 Caf\xE9 5\x80\r\n93/12/25 \xC6gir \x96 S\xF8ren\r\n";
  WriteBytes(kDataFileName, period);
  TodoStore store;
  DataFileState state;
  LoadStore(store, state);
  const std::string added = "93/12/26 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";  // Ωμέγα
  ASSERT_EQ(SaveChange(store, state,
                       [&](TodoStore& current) {
                         current.InsertItem(std::make_unique<TodoItem>(added));
                         return true;
                       }),
            SaveOutcome::Saved);
  EXPECT_EQ(ReadBytes(kDataFileName),
            "93/12/24 Caf\xC3\xA9 5\xE2\x82\xAC\r\n"
            "93/12/25 \xC3\x86gir \xE2\x80\x93 S\xC3\xB8ren\r\n" +
                added + "\r\n");
  EXPECT_EQ(ReadBytes(kBackupFileName), period);
  // The file read back is the same text.
  TodoStore again;
  LoadStore(again);
  EXPECT_EQ(StoreTexts(again), StoreTexts(store));
}

TEST(DataFileEncoding, AUtf8FileRoundTripsByteForByte) {
  ScopedCodePage page(CodePage::Utf8);
  ScratchFolder dir;
  // Sorted by bytes, as a save writes it; the last line is 50 characters
  // of 132 bytes.
  const std::string file =
      "26/05/01 Zoo\r\n"
      "26/05/01 ant\r\n"
      "26/05/01 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\r\n"              // Ωμέγα
      "26/05/01 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\r\n"      // Привет
      "26/05/01 " + kTo + "\xE4\xBA\xAC\xE3\x81\xA7\xE4\xBC\x9A\xE8\xAD\xB0\r\n"  // 東京で会議
      "26/05/01 \xF0\x9F\x8E\x82 birthday\r\n"                            // 🎂
      "26/05/02 " + Repeat(kTo, 41) + "\r\n";
  WriteBytes(kDataFileName, file);
  TodoStore store;
  LoadStore(store);
  ASSERT_EQ(store.ItemCount(), 7);
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), file);
}

TEST(DataFileEncoding, LineLengthsCountCharactersNotBytes) {
  struct Case {
    const char* what;
    CodePage page;
    std::string line;
    std::string item;
  };
  const Case cases[] = {
      // 41 characters of Japanese fit where 41 ASCII do.
      {"41 ASCII", CodePage::Utf8, "26/05/01 " + Repeat("a", 41), "26/05/01 " + Repeat("a", 41)},
      {"41 Japanese", CodePage::Utf8, "26/05/01 " + Repeat(kTo, 41), "26/05/01 " + Repeat(kTo, 41)},
      // A longer line keeps its first 50 characters, never half of one.
      {"60 Japanese", CodePage::Utf8, "26/05/01 " + Repeat(kTo, 51), "26/05/01 " + Repeat(kTo, 41)},
      {"emoji", CodePage::Utf8, Repeat("\xF0\x9F\x8E\x82", 60), Repeat("\xF0\x9F\x8E\x82", 50)},
      // Under Windows-1252 a byte is a character: 50 bytes, as in the period.
      {"1252", CodePage::Windows1252, "26/05/01 " + Repeat(kTo, 41), "26/05/01 " + Repeat(kTo, 13) + "\xE6\x9D"},
  };
  for (const Case& c : cases) {
    ScopedCodePage page(c.page);
    ScratchFolder dir;
    WriteBytes(kDataFileName, c.line + "\r\n");
    TodoStore store;
    LoadStore(store);
    EXPECT_EQ(StoreTexts(store), Texts{c.item}) << c.what;
    // An item given the text keeps the same.
    EXPECT_EQ(TodoItem(c.line).Text(), c.item) << c.what;
  }
}

TEST(DataFileEncoding, Under1252TheFileIsReadAndWrittenByteForByte) {
  ScopedCodePage page(CodePage::Windows1252);
  ScratchFolder dir;
  const std::string file = "26/05/01 Caf\xC3\xA9\r\n26/05/02 Caf\xE9\r\n";
  WriteBytes(kDataFileName, file);
  TodoStore store;
  LoadStore(store);
  EXPECT_EQ(StoreTexts(store), (Texts{"26/05/01 Caf\xC3\xA9", "26/05/02 Caf\xE9"}));
  SaveStore(store);
  EXPECT_EQ(ReadBytes(kDataFileName), file);
}

TEST(DataFileEncoding, ItemsSortByTheirBytes) {
  ScopedCodePage page(CodePage::Utf8);
  TodoStore store;
  FillStore(store, {"26/05/01 \xF0\x9F\x8E\x82", "26/05/01 " + kTo, "26/05/01 \xC3\xA9", "26/05/01 ant",
                    "26/05/01 Zoo", "26/04/30 \xCE\xA9"});
  EXPECT_EQ(StoreTexts(store), (Texts{"26/04/30 \xCE\xA9", "26/05/01 Zoo", "26/05/01 ant", "26/05/01 \xC3\xA9",
                                      "26/05/01 " + kTo, "26/05/01 \xF0\x9F\x8E\x82"}));
}

}  // namespace
